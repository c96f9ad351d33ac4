#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

#include "base/memory_budget.h"

namespace tilemo {

std::size_t AvailableMemoryBytes() {
  // MemAvailable counts reclaimable caches too; free swap adds to it. Without /proc, fall back
  // to the free physical pages.
  unsigned long long availableKiB = 0;
  unsigned long long swapFreeKiB = 0;
  bool found = false;
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
      unsigned long long value = 0;
      if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
        availableKiB = value;
        found = true;
      } else if (std::sscanf(line, "SwapFree: %llu kB", &value) == 1) {
        swapFreeKiB = value;
      }
    }
    std::fclose(meminfo);
  }
  unsigned long long bytes;
  if (found) {
    bytes = (availableKiB + swapFreeKiB) * 1024ull;
  } else {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::size_t>::max();
    bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
  }
  if (bytes > std::numeric_limits<std::size_t>::max()) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(bytes);
}

}  // namespace tilemo
