#include <windows.h>

#include <limits>

#include "base/memory_budget.h"

namespace tilemo {

std::size_t AvailableMemoryBytes() {
  // Windows commits memory up front, so what the page file can still back is the real limit.
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::size_t>::max();
  const DWORDLONG bytes = status.ullAvailPageFile;
  if (bytes > std::numeric_limits<std::size_t>::max()) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(bytes);
}

}  // namespace tilemo
