/*
 * Makes the finished text of each block of shaped art. Across, each piece is one block; in
 * vertical art, the pieces of one line of text become the columns of one block. Either way the
 * pixels come from the glyph line, are trimmed if asked, and only then become cells or packed
 * characters. One budget is passed through all these steps.
 */
#include "core/shaped_art.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "shapes/block_text.h"
#include "shapes/pixel_block.h"

namespace tilemo {

namespace {

PixelBlock PixelsOf(GlyphLine& line, const CharacterRange& piece, MemoryBudget& budget) {
  std::optional<PixelBlock> pixels = line.Pixels(piece, budget);
  // A line without pixels is a caller's error here, not a refusal, so it throws instead of
  // returning empty art.
  if (!pixels) throw std::invalid_argument("these glyphs are drawn straight into cells and cannot be shaped");
  return std::move(*pixels);
}

// The line's pieces grouped by the line of text they belong to: a forced start begins a group.
std::vector<std::vector<CharacterRange>> PiecesByLine(const std::vector<CharacterRange>& pieces,
                                                      const std::vector<std::size_t>& starts) {
  std::vector<std::vector<CharacterRange>> groups;
  std::size_t groupLine = 0;
  for (const CharacterRange& piece : pieces) {
    // Counts the starts at or before the piece: with starts 0 and 4, a piece at 3 gives 1 and one
    // at 4 gives 2. Only a change in the number matters, so starts need not include 0, but they
    // must be sorted.
    const std::size_t lineOf = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), piece.first) - starts.begin());
    if (groups.empty() || lineOf != groupLine) groups.emplace_back();
    groupLine = lineOf;
    groups.back().push_back(piece);
  }
  return groups;
}

// The pieces of one line set top to bottom, a column a piece.
PixelBlock VerticalBlock(GlyphLine& line, const std::vector<char32_t>& characters,
                         const std::vector<CharacterRange>& pieces, MemoryBudget& budget) {
  std::vector<std::vector<PixelBlock>> columns;
  for (const CharacterRange& piece : pieces) {
    columns.emplace_back();
    // Each character is fetched as a piece of its own, because it is turned and stacked
    // separately.
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (!line.HasGlyph(i)) continue;  // left out, as across
      PixelBlock block = PixelsOf(line, {i, 1}, budget);
      // Turned before stacking, so the column is set with the turned block's size. A character
      // past the end of the list stays upright.
      if (i < characters.size() && TurnsInVerticalArt(characters[i])) block = TurnedClockwise(block, budget);
      columns.back().push_back(std::move(block));
    }
  }
  return SetVertically(columns, budget);
}

std::string BlockText(const PixelBlock& block, const ArtShape& shape, const std::vector<std::string>& cells,
                      std::string_view lineEnd, MemoryBudget& budget) {
  const PixelBlock trimmed = shape.trim ? Trimmed(block, budget) : PixelBlock();
  // Refers to the trimmed copy or the caller's block, which spares copying pixels when nothing is
  // trimmed.
  const PixelBlock& shaped = shape.trim ? trimmed : block;
  std::string text;
  if (shape.packing == Packing::kNone) {
    AppendCellText(shaped, cells, lineEnd, text);
  } else {
    AppendPackedText(shaped, shape.packing, lineEnd, text);
  }
  budget.Claim(text.size());
  return text;
}

}  // namespace

std::vector<std::string> ShapedBlockTexts(GlyphLine& line, const std::vector<char32_t>& characters,
                                          const std::vector<CharacterRange>& pieces,
                                          const std::vector<std::size_t>& starts, const ArtShape& shape,
                                          std::string_view lineEnd, MemoryBudget& budget) {
  // One cell for each pixel level, blank first; packed art does not use them.
  const std::vector<std::string> cells = line.LevelCells();
  std::vector<std::string> texts;
  auto add = [&](const PixelBlock& block) {
    std::string text = BlockText(block, shape, cells, lineEnd, budget);
    // Blocks without text are dropped, so the result can hold fewer texts than there are pieces or
    // lines.
    if (!text.empty()) texts.push_back(std::move(text));
  };
  if (shape.vertical) {
    for (const std::vector<CharacterRange>& group : PiecesByLine(pieces, starts)) {
      add(VerticalBlock(line, characters, group, budget));
    }
  } else {
    for (const CharacterRange& piece : pieces) add(PixelsOf(line, piece, budget));
  }
  return texts;
}

}  // namespace tilemo
