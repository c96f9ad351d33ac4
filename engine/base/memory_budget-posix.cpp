#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/memory_budget.h"

namespace tilemo {

namespace {

// The number of kB on the line of /proc/meminfo that begins with key, or -1.
long long MeminfoKiB(const char* text, const char* key) {
  const char* at = std::strstr(text, key);
  if (at == nullptr) return -1;
  return std::strtoll(at + std::strlen(key), nullptr, 10);
}

}  // namespace

std::size_t AvailableMemoryBytes() {
  // MemAvailable counts reclaimable caches too; free swap adds to it. Read with one read and
  // looked up by hand, as a budget is made for every line a long run draws. Without /proc, the
  // free physical pages.
  char text[8192];
  ssize_t size = -1;
  const int file = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (file >= 0) {
    size = read(file, text, sizeof text - 1);
    close(file);
  }
  unsigned long long bytes;
  long long availableKiB = -1;
  if (size > 0) {
    text[size] = '\0';
    availableKiB = MeminfoKiB(text, "\nMemAvailable:");
  }
  if (availableKiB >= 0) {
    const long long swapFreeKiB = MeminfoKiB(text, "\nSwapFree:");
    bytes = (static_cast<unsigned long long>(availableKiB) +
             static_cast<unsigned long long>(swapFreeKiB > 0 ? swapFreeKiB : 0)) * 1024ull;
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
