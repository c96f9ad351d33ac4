/*
 * Sets the rows of glyphs side by side without building the whole picture: the constructor
 * measures each row, Fill draws any stretch of one row on demand, and Ink finds the inked area by
 * calling Fill over all rows. Each row is packed by itself, so a character's left edge may differ
 * from row to row. The constructor and Fill must skip and advance alike, or the measured widths no
 * longer fit what is drawn.
 */
#include "raster/joined_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tilemo {

JoinedRows::JoinedRows(JoinedPlacement placement) : placement_(std::move(placement)) {
  // Leaves before `glyphs` is dereferenced or a first character looked up; the rows stay empty.
  if (placement_.glyphOf.empty()) return;
  const std::vector<JoinedGlyph>& glyphs = *placement_.glyphs;
  // The first character's glyph sets the row count: further rows of later glyphs are ignored, and
  // shorter glyphs add no width to the rows they lack.
  rowWidths_.assign(glyphs[placement_.glyphOf[0]].rows.size(), 0);
  for (const std::uint32_t glyph : placement_.glyphOf) {
    const std::vector<JoinedRow>& rows = glyphs[glyph].rows;
    for (std::size_t row = 0; row < rowWidths_.size() && row < rows.size(); ++row) {
      rowWidths_[row] += rows[row].KeptPixels();
    }
  }
  for (const std::size_t rowWidth : rowWidths_) width_ = std::max(width_, rowWidth);
}

void JoinedRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                      std::uint32_t* drawnBy) const {
  std::memset(levels, 0, count);
  if (drawnBy != nullptr) std::fill(drawnBy, drawnBy + count, kNoDrawer);
  const std::vector<JoinedGlyph>& glyphs = *placement_.glyphs;
  const std::size_t end = from + count;
  std::size_t left = 0;  // where the next character's share begins
  for (std::size_t k = 0; k < placement_.glyphOf.size() && left < end; ++k) {
    const std::vector<JoinedRow>& rows = glyphs[placement_.glyphOf[k]].rows;
    // `left` doesn't move for a glyph lacking this row, so the characters after it close up.
    if (row >= rows.size()) continue;
    const JoinedRow& share = rows[row];
    const std::size_t kept = share.KeptPixels();
    // Clips the share to the stretch: with from 10, count 4, left 8 and kept 5, columns 10 to 12
    // are visited, which are the share's columns 2 to 4 and levels 0 to 2.
    for (std::size_t column = std::max(left, from); column < std::min(left + kept, end); ++column) {
      if (!share.Ink(column - left)) continue;
      levels[column - from] = 255;
      if (drawnBy != nullptr) drawnBy[column - from] = placement_.firstCharacter + static_cast<std::uint32_t>(k);
    }
    left += kept;
  }
}

InkBox JoinedRows::Ink(std::uint8_t threshold) const {
  // Glyphs found by name are few (a line typed into a window): their rows are drawn to look.
  InkBox box;
  std::vector<std::uint8_t> levels(std::min(width_, kRowStretch));
  for (std::size_t row = 0; row < height(); ++row) {
    // Stops at the row's own width, as nothing is drawn beyond it.
    for (std::size_t from = 0; from < rowWidths_[row]; from += kRowStretch) {
      const std::size_t count = std::min(kRowStretch, rowWidths_[row] - from);
      Fill(row, from, count, levels.data(), nullptr);
      for (std::size_t i = 0; i < count; ++i) {
        // Fill gives only 0 or 255, so thresholds 1 to 255 find the same box, while 0 would take
        // in blank pixels too.
        if (levels[i] >= threshold) box.Add({row, row + 1, from + i, from + i + 1});
      }
    }
  }
  return box;
}

}  // namespace tilemo
