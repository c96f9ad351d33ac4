/*
 * Turns glyph bitmaps into text, one string for a set bit and another for a clear one. Remember
 * sizes a glyph with Bytes, draws its rows through Draw and keeps them, or returns nullptr when
 * they would pass the memory bound. Both maps are keyed by the glyph's address, so a glyph must
 * stay in place and unchanged while this object is used. Draw does not check that the ink fits the
 * advance, so Contained must hold first.
 */
#include "cells/glyph_cells.h"

#include <algorithm>

namespace tilemo {

namespace {

// The most memory the remembered rows may hold; glyphs beyond it are drawn each time.
constexpr std::size_t kMaxDrawnBytes = 8u << 20;
// Background cells appended at a time.
constexpr std::size_t kBackgroundRunCells = 64;

// Each pass clears the lowest set bit: 1010 becomes 1000, then 0, which counts 2.
int BitCount(std::uint8_t byte) {
  int count = 0;
  for (; byte != 0; byte &= static_cast<std::uint8_t>(byte - 1)) ++count;
  return count;
}

}  // namespace

GlyphCells::GlyphCells(int ascent, int rows, std::string_view foreground, std::string_view background)
    : ascent_(ascent), rows_(rows), foreground_(foreground), background_(background), byteCells_(256) {
  for (std::size_t i = 0; i < kBackgroundRunCells; ++i) backgroundRun_ += background;
}

const std::string& GlyphCells::ByteCells(std::uint8_t byte) const {
  // Made when first drawn: a line uses a few of the 256, and a run draws many short lines.
  std::string& cells = byteCells_[byte];
  if (cells.empty()) {
    // Bit 7 is the leftmost pixel: 0xA0 gives ink, blank, ink, then five blanks.
    for (int bit = 7; bit >= 0; --bit) cells += (byte >> bit) & 1 ? foreground_ : background_;
  }
  return cells;
}

bool GlyphCells::Contained(const BitmapGlyph& glyph) const {
  if (glyph.advance < 0) return false;
  if (glyph.width == 0 || glyph.height == 0) return true;
  // The art row of the glyph's top: ascent 12, yOffset -2 and height 10 give 12 - 8 = 4.
  const long long top = static_cast<long long>(ascent_) - (glyph.yOffset + glyph.height);
  return glyph.xOffset >= 0 && glyph.xOffset + glyph.width <= glyph.advance && top >= 0 &&
         top + glyph.height <= rows_;
}

void GlyphCells::AppendBackground(std::size_t cells, std::string& out) const {
  for (; cells >= kBackgroundRunCells; cells -= kBackgroundRunCells) out += backgroundRun_;
  out.append(backgroundRun_, 0, cells * background_.size());
}

void GlyphCells::Draw(const BitmapGlyph& glyph, int row, std::string& out) const {
  const int glyphRow = row - (ascent_ - (glyph.yOffset + glyph.height));
  // Rows above or below the ink still fill the whole advance, so the next glyph starts in the same
  // column on every row.
  if (glyph.width == 0 || glyphRow < 0 || glyphRow >= glyph.height) {
    AppendBackground(static_cast<std::size_t>(glyph.advance), out);
    return;
  }
  AppendBackground(static_cast<std::size_t>(glyph.xOffset), out);
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
  const std::uint8_t* bits = glyph.bitmap.data() + static_cast<std::size_t>(glyphRow) * rowBytes;
  const std::size_t fullBytes = static_cast<std::size_t>(glyph.width) / 8;
  for (std::size_t i = 0; i < fullBytes; ++i) out += ByteCells(bits[i]);
  // The last partial byte goes bit by bit, leaving out its padding: width 10 takes only bits 7 and
  // 6 of the second byte.
  for (int column = static_cast<int>(fullBytes) * 8; column < glyph.width; ++column) {
    out += (bits[column / 8] >> (7 - column % 8)) & 1 ? foreground_ : background_;
  }
  AppendBackground(static_cast<std::size_t>(glyph.advance - glyph.xOffset - glyph.width), out);
}

const GlyphCells::Drawn* GlyphCells::Remember(const BitmapGlyph& glyph) {
  const auto at = drawn_.find(&glyph);
  if (at != drawn_.end()) return &at->second;
  const std::size_t bytes = Bytes(glyph);
  if (drawnBytes_ + bytes > kMaxDrawnBytes) return nullptr;
  Drawn drawn;
  drawn.cells.reserve(bytes);
  for (int row = 0; row < rows_; ++row) {
    drawn.rowStart.push_back(drawn.cells.size());
    Draw(glyph, row, drawn.cells);
  }
  // One closing offset, so the last row's length is found like the others'.
  drawn.rowStart.push_back(drawn.cells.size());
  drawnBytes_ += bytes;
  // Pointers to unordered_map elements survive later insertions, so callers can hold several at
  // once.
  return &drawn_.emplace(&glyph, std::move(drawn)).first->second;
}

std::size_t GlyphCells::Bytes(const BitmapGlyph& glyph) {
  const auto at = bytes_.find(&glyph);
  if (at != bytes_.end()) return at->second;
  // Ink counted row by row, the padding bits after the last column left out.
  std::size_t inked = 0;
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
  // Width 10 shifts by 6 and keeps 0xC0; width 16 shifts by 0 and keeps the whole byte.
  const auto lastMask = static_cast<std::uint8_t>(0xff << ((8 - glyph.width % 8) % 8));
  for (std::size_t row = 0; row < static_cast<std::size_t>(glyph.height) && rowBytes > 0; ++row) {
    const std::uint8_t* bits = glyph.bitmap.data() + row * rowBytes;
    for (std::size_t i = 0; i + 1 < rowBytes; ++i) inked += static_cast<std::size_t>(BitCount(bits[i]));
    inked += static_cast<std::size_t>(BitCount(bits[rowBytes - 1] & lastMask));
  }
  const std::size_t cells = static_cast<std::size_t>(glyph.advance) * static_cast<std::size_t>(rows_);
  const std::size_t bytes = inked * foreground_.size() + (cells - inked) * background_.size();
  bytes_.emplace(&glyph, bytes);
  return bytes;
}

}  // namespace tilemo
