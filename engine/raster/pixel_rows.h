// The raster stage's output: a block's pixel rows, made on demand a stretch of columns at a
// time, so a block of any size is drawn in bounded memory and never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "glyphs/placed_glyphs.h"

namespace tilemo {

/// Columns a reader of pixel rows asks for at a time: a row of any width then costs a bounded
/// piece of memory.
inline constexpr std::size_t kRowStretch = 4096;

/// The level of a pixel at which it counts as ink where only ink and blank are drawn; a grey
/// glyph's 1-bit bitmap holds its pixels of this coverage and more.
inline constexpr std::uint8_t kInkLevel = 128;

/// The rows and columns [top, bottom) × [left, right) of a block that hold its ink.
struct InkBox {
  std::size_t top = 0;
  std::size_t bottom = 0;
  std::size_t left = 0;
  std::size_t right = 0;

  bool empty() const { return bottom <= top || right <= left; }
  /// The smallest box holding both.
  void Add(const InkBox& other) {
    if (other.empty()) return;
    if (empty()) {
      *this = other;
      return;
    }
    if (other.top < top) top = other.top;
    if (other.bottom > bottom) bottom = other.bottom;
    if (other.left < left) left = other.left;
    if (other.right > right) right = other.right;
  }
};

/// A block of pixel rows: each pixel a level, 0 blank to 255 full ink (a grey glyph's
/// coverage), and the character that drew it.
class PixelRows {
 public:
  virtual ~PixelRows();
  /// Rows, top to bottom.
  virtual std::size_t height() const = 0;
  /// Pixels across: the widest row; a narrower row is blank to its right.
  virtual std::size_t width() const = 0;
  /// Fills levels[0, count) with columns [from, from + count) of row `row`, and, unless it is
  /// null, drawnBy[0, count) with the index (in the line as drawn) of the character whose
  /// glyph drew each pixel, kNoDrawer where none did. The columns lie within the width.
  virtual void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                    std::uint32_t* drawnBy) const = 0;
  /// Fills bits[0, (count + 7) / 8) with the ink (level kInkLevel or more) of columns
  /// [from, from + count) of row `row`, the leftmost pixel in the top bit of bits[0], the bits
  /// past count clear. The same pixels as Fill, a bit a pixel, for writers that draw only ink
  /// and blank; a block that can set them a glyph's byte at a time says so by overriding this.
  virtual void FillInk(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* bits) const;
  /// The box of the pixels whose level is `threshold` or more, found from the glyphs.
  virtual InkBox Ink(std::uint8_t threshold) const = 0;
  /// How many pixels are kInkLevel or more, where the block knows without drawing its rows.
  virtual std::optional<std::uint64_t> InkedPixels() const { return std::nullopt; }
};

}  // namespace tilemo
