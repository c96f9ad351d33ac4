#include "cells/cell_rows.h"

#include <algorithm>
#include <cstring>

#include "base/hex_digits.h"

namespace tilemo {

namespace {
constexpr std::string_view kRowEnd = "\r\n";
}

long long TrimCells(long long width) {
  if (width < 8) return 8 - width;
  const long long rest = width % 8;
  return rest == 0 ? 0 : 8 - rest;
}

std::size_t TrimBytes(std::size_t rowBytes, std::optional<long long> width, std::size_t backgroundBytes) {
  if (!width || backgroundBytes == 0) return 0;
  const unsigned long long cells = static_cast<unsigned long long>(TrimCells(*width));
  if (cells < rowBytes / backgroundBytes + 1) return std::min<std::size_t>(rowBytes, cells * backgroundBytes);
  return rowBytes;
}

void AppendCellRow(std::string& rows, std::string_view line, const CellPatternTable& table,
                   std::optional<long long> width, std::size_t backgroundBytes, MemoryBudget& budget) {
  std::size_t rowBytes = 0;
  for (const char c : line) {
    const int v = HexDigitValue(c);
    if (v >= 0) rowBytes += table[static_cast<std::size_t>(v)].size();
  }
  // The cut only ever shortens the row just drawn, so a short or empty bitmap line cannot eat
  // the previous row and its line break.
  const std::size_t kept = rowBytes - TrimBytes(rowBytes, width, backgroundBytes);
  budget.Claim(rowBytes + kRowEnd.size());
  const std::size_t rowStart = rows.size();
  // Room for the whole row before the cut, so every entry is copied without a check.
  if (rows.capacity() < rowStart + rowBytes + kRowEnd.size()) {
    rows.reserve(std::max(2 * rows.capacity(), rowStart + rowBytes + kRowEnd.size()));
  }
  rows.resize(rowStart + rowBytes + kRowEnd.size());
  char* out = rows.data() + rowStart;
  for (const char c : line) {
    const int v = HexDigitValue(c);
    if (v < 0) continue;
    const std::string& entry = table[static_cast<std::size_t>(v)];
    std::memcpy(out, entry.data(), entry.size());
    out += entry.size();
  }
  std::memcpy(rows.data() + rowStart + kept, kRowEnd.data(), kRowEnd.size());
  rows.resize(rowStart + kept + kRowEnd.size());
}

}  // namespace tilemo
