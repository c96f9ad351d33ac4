// A ceiling on what one render may allocate, so that a request whose art cannot fit ends with
// std::bad_alloc instead of the system killing the process once overcommitted pages are touched.
#pragma once

#include <cstddef>

namespace tilemo {

/// Bytes this process can still expect to get from the system (physical memory and swap or
/// page file not yet in use); a large number when the system does not tell.
std::size_t AvailableMemoryBytes();

/// Counts the bytes a render grows its strings by and throws std::bad_alloc before the total
/// passes the limit.
class MemoryBudget {
 public:
  /// By default a third of what is available (as the system said it within the last quarter
  /// of a second; budgets are made from one thread): whoever receives the art may copy it again.
  MemoryBudget();
  explicit MemoryBudget(std::size_t limitBytes) : limit_(limitBytes) {}
  /// Records that `bytes` more will be allocated; throws std::bad_alloc when that is too much.
  void Claim(std::size_t bytes);
  std::size_t claimed() const { return claimed_; }

 private:
  std::size_t limit_;
  std::size_t claimed_ = 0;
};

}  // namespace tilemo
