// Characters set top to bottom (縦書き): each character's block turned where vertical writing
// turns it, stacked in columns, the columns right to left.
#pragma once

#include <memory>
#include <vector>

#include "raster/pixel_rows.h"

namespace tilemo {

/// Whether a character is turned a quarter clockwise in vertical art: the long vowel mark and
/// the wave dashes, which run along the line of writing.
inline bool TurnsInVerticalArt(char32_t c) { return c == U'\u30FC' || c == U'\u301C' || c == U'\uFF5E'; }

/// A block turned a quarter clockwise: the pixel at row r, column c of a block H rows tall
/// goes to row c, column H − 1 − r.
class TurnedRows : public PixelRows {
 public:
  explicit TurnedRows(std::unique_ptr<PixelRows> inner) : inner_(std::move(inner)) {}

  std::size_t height() const override { return inner_->width(); }
  std::size_t width() const override { return inner_->height(); }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  std::unique_ptr<PixelRows> inner_;
};

/// The columns of one block set top to bottom: each column's blocks stacked, each centred in
/// the column's width (its widest block, floor((W − w) / 2) blank columns on the left of a
/// narrower one), the columns right to left (the first on the right) with one blank pixel
/// column between two, all as tall as the tallest column, blank below a shorter one. Each row
/// is drawn from the blocks it crosses when it is asked for.
class VerticalRows : public PixelRows {
 public:
  explicit VerticalRows(std::vector<std::vector<std::unique_ptr<PixelRows>>> columns);

  std::size_t height() const override { return height_; }
  std::size_t width() const override { return width_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  struct Placed {
    std::unique_ptr<PixelRows> block;
    std::size_t top;   // its first row in the art
    std::size_t left;  // its first column in the art
  };
  struct Column {
    std::size_t left;
    std::size_t width;
    std::vector<Placed> blocks;  // top to bottom
  };
  std::vector<Column> columns_;  // right to left, as the art has them: the first on the right
  std::size_t width_ = 0;
  std::size_t height_ = 0;
};

}  // namespace tilemo
