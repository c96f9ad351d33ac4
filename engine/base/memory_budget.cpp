#include "base/memory_budget.h"

#include <chrono>
#include <new>

namespace tilemo {

namespace {

// What the system reports is looked up at most this often: a run draws many lines, each with
// a budget of its own, and asking the system (on Linux, the kernel composing /proc/meminfo)
// costs more than drawing a short line.
constexpr std::chrono::milliseconds kAvailableMemoryAge{250};

std::size_t RecentAvailableMemoryBytes() {
  using Clock = std::chrono::steady_clock;
  static std::size_t available = 0;
  static Clock::time_point asked;
  static bool known = false;
  const Clock::time_point now = Clock::now();
  if (!known || now - asked > kAvailableMemoryAge) {
    available = AvailableMemoryBytes();
    asked = now;
    known = true;
  }
  return available;
}

}  // namespace

MemoryBudget::MemoryBudget() : limit_(RecentAvailableMemoryBytes() / 3) {}

void MemoryBudget::Claim(std::size_t bytes) {
  if (bytes > limit_ - claimed_) throw std::bad_alloc();
  claimed_ += bytes;
}

}  // namespace tilemo
