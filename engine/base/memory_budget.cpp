#include "base/memory_budget.h"

#include <new>

namespace tilemo {

MemoryBudget::MemoryBudget() : limit_(AvailableMemoryBytes() / 3) {}

void MemoryBudget::Claim(std::size_t bytes) {
  if (bytes > limit_ - claimed_) throw std::bad_alloc();
  claimed_ += bytes;
}

}  // namespace tilemo
