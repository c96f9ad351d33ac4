/*
 * Turns a line's measured glyphs into the character ranges to draw. ColumnCounter fixes the cell
 * widths once from the request, then converts each character's row shares into columns.
 * DrawnPieces hands those counts to the word or plain breaking and drops what cannot be drawn.
 * ShapedLimits adapts the limits to the art's shape, so for packed art it belongs with a counter
 * that counts pixels.
 */
#include "core/line_pieces.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/cp932.h"
#include "text/display_width.h"
#include "writers/packed_writer.h"

namespace tilemo {

ColumnCounter::ColumnCounter(const ArtRequest& request, AmbiguousWidth ambiguous, bool countPixels) {
  if (countPixels) {
    // Equal widths of 1 make a row's columns simply its pixels, and shades are ignored.
    ink_ = blank_ = 1;
    return;
  }
  auto columnsOf = [&request, ambiguous](std::string_view text) -> std::size_t {
    return request.form == TextForm::kUtf8 ? DisplayColumns(text, ambiguous)
                                           : DisplayColumns(Cp932ToUtf8(std::string(text)), ambiguous);
  };
  ink_ = columnsOf(request.foreground);
  blank_ = columnsOf(request.background);
  if (request.shades != nullptr) {
    for (const std::string& shade : *request.shades) widestShade_ = std::max(widestShade_, columnsOf(shade));
    shaded_ = true;
  }
}

RowColumns ColumnCounter::Of(const std::vector<RowShare>& shares) const {
  if (!shaded_) return ShareColumns(shares, ink_, blank_);
  // Where glyphs overlap a pixel takes the larger shade, so a row's cells depend on the
  // neighbours: counted as the widest shade, a bound that keeps every row within a limit.
  RowColumns rows;
  for (const RowShare& share : shares) rows.push_back(share.pixels * widestShade_);
  return rows;
}

std::size_t ColumnCounter::CellColumns() const {
  // At least 1, even when the cells take no columns at all.
  return std::max<std::size_t>(1, shaded_ ? widestShade_ : std::max(ink_, blank_));
}

std::vector<CharacterRange> DrawnPieces(GlyphLine& line, const PieceLimits& limits, const ColumnCounter& columns,
                                        const std::vector<char32_t>& characters) {
  const std::size_t count = line.characters();
  const auto rowColumnsOf = [&](std::size_t i) { return columns.Of(line.RowShares(i)); };
  std::vector<CharacterRange> ranges;
  // Word breaking looks characters up by the line's own indexes, so it is used only when both
  // counts agree; otherwise pieces break by the limits alone.
  if (limits.breakAtSpaces && (limits.columns > 0 || limits.characters > 0) && characters.size() == count) {
    ranges = WordPieces(characters, limits, rowColumnsOf);
  } else {
    const std::vector<std::size_t> starts = PieceStarts(count, limits, rowColumnsOf);
    for (std::size_t p = 0; p < starts.size(); ++p) {
      // The last piece runs to the end of the line; an empty line gives one piece of count 0.
      ranges.push_back({starts[p], (p + 1 < starts.size() ? starts[p + 1] : count) - starts[p]});
    }
  }
  std::vector<CharacterRange> pieces;
  for (const CharacterRange& piece : ranges) {
    if (line.FirstCharacterDecidesRows()) {
      // One such piece gives up the whole line, including pieces already gathered.
      if (piece.count == 0 || !line.HasGlyph(piece.first)) return {};
      pieces.push_back(piece);
      continue;
    }
    // A piece of which nothing can be drawn is left out.
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (line.HasGlyph(i)) {
        pieces.push_back(piece);
        break;
      }
    }
  }
  return pieces;
}

PieceLimits ShapedLimits(PieceLimits limits, const ArtShape& shape) {
  if (shape.vertical) {
    limits.columns = 0;
  } else if (shape.packing != Packing::kNone) {
    const std::size_t across = PackedCharacterWidth(shape.packing);
    // With packed characters 2 pixels across, a limit of 40 becomes 80 pixels. The division guards
    // against overflow, and 0 stays 0, meaning no limit.
    limits.columns = limits.columns > SIZE_MAX / across ? SIZE_MAX : limits.columns * across;
  }
  return limits;
}

}  // namespace tilemo
