// The 16-entry table that turns one hexadecimal digit of a bitmap row into four cells.
#pragma once

#include <array>
#include <string>

namespace tilemo {

/// Entry v holds the cells for bits 3, 2, 1 and 0 of v: foreground for a set bit, background for a clear one.
using CellPatternTable = std::array<std::string, 16>;

/// Builds the table for one pair of cells.
CellPatternTable BuildCellPatterns(const std::string& foreground, const std::string& background);

}  // namespace tilemo
