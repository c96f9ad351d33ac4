// Glyphs found by name written as cells, their rows joined side by side: the Windows program's
// art, byte for byte. Each bitmap line's hexadecimal digit is four cells, and the cells of the
// fill bits are cut from the row's end counted in bytes of the blank cell, as that program
// always has.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "glyphs/placed_glyphs.h"
#include "writers/cell_patterns.h"
#include "writers/row_layout.h"
#include "writers/sink_writer.h"

namespace tilemo {

/// Bytes to cut from a drawn row of rowBytes bytes: `cells` counted in blank bytes, never more
/// than the row. Nothing is cut while the width is unknown (no cells given).
std::size_t TrimBytes(std::size_t rowBytes, std::optional<unsigned long long> cells, std::size_t blankBytes);

/// Writes joined placements in two cells. A glyph's rows are drawn once for all the pieces
/// that share its glyphs; a row is split into the art's lines at each CR or LF, since cells may
/// hold either byte.
class JoinedCellWriter {
 public:
  JoinedCellWriter(std::string_view ink, std::string_view blank, MemoryBudget& budget)
      : table_(BuildCellPatterns(std::string(ink), std::string(blank))), blankBytes_(blank.size()), budget_(budget) {}

  /// The exact bytes of the placement's art, each line followed by lineEnd; std::bad_alloc when
  /// that passes what memory can address.
  std::size_t Bytes(const JoinedPlacement& placement, std::string_view lineEnd);
  /// Writes it, Bytes long.
  void Write(const JoinedPlacement& placement, std::string_view lineEnd, SinkWriter& out);
  /// Lines of text the placement is written as.
  std::size_t TextRows(const JoinedPlacement& placement);

 private:
  struct Drawn {
    std::vector<std::string> rows;  // each glyph's rows as cells, each ending in CR LF
    std::unique_ptr<RowLayout> layout;
  };
  const RowLayout& LayoutOf(const JoinedPlacement& placement);

  CellPatternTable table_;
  std::size_t blankBytes_;
  MemoryBudget& budget_;
  std::map<const std::vector<JoinedGlyph>*, Drawn> drawn_;
};

}  // namespace tilemo
