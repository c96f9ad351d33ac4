// One bitmap row of a glyph drawn as cells, with the fill bits of its last byte cut away.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/memory_budget.h"
#include "cells/cell_patterns.h"

namespace tilemo {

/// Cells to cut from each row of a glyph `width` pixels wide: the zero bits that fill a row up
/// to a whole byte, 8*ceil(w/8) - w. Below 8, zero and negative widths included, 8 - w.
long long TrimCells(long long width);

/// Bytes to cut from a drawn row of rowBytes bytes: TrimCells counted in background bytes,
/// never more than the row. Nothing is cut while the width is unknown.
std::size_t TrimBytes(std::size_t rowBytes, std::optional<long long> width, std::size_t backgroundBytes);

/// Appends a bitmap line to rows as cells (each hexadecimal digit its table entry, other bytes
/// nothing), cut by TrimBytes, followed by CR LF. The row is claimed from the budget before it
/// is drawn, so a row too large for memory ends in std::bad_alloc before it exists.
void AppendCellRow(std::string& rows, std::string_view line, const CellPatternTable& table,
                   std::optional<long long> width, std::size_t backgroundBytes, MemoryBudget& budget);

}  // namespace tilemo
