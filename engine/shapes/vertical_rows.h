// Characters set top to bottom (縦書き): each character's block turned where vertical writing
// turns it, stacked in columns, the columns right to left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/pixel_rows.h"

namespace tilemo {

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

/// A block whose pixels are moved `right` columns and `down` rows (up and left below 0) into a
/// block `width` × `height` (its own size unless given); what leaves it is dropped.
class MovedRows : public PixelRows {
 public:
  MovedRows(std::unique_ptr<PixelRows> inner, std::int64_t right, std::int64_t down)
      : MovedRows(std::move(inner), right, down, 0, 0) {
    width_ = inner_->width();
    height_ = inner_->height();
  }
  MovedRows(std::unique_ptr<PixelRows> inner, std::int64_t right, std::int64_t down, std::size_t width,
            std::size_t height)
      : inner_(std::move(inner)), right_(right), down_(down), width_(width), height_(height) {}

  std::size_t height() const override { return height_; }
  std::size_t width() const override { return width_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  std::unique_ptr<PixelRows> inner_;
  std::int64_t right_;
  std::int64_t down_;
  std::size_t width_;
  std::size_t height_;
};

/// The block turned a quarter clockwise about its centre, in a block of its own size: as
/// vertical text turns a character in its cell.
std::unique_ptr<PixelRows> TurnedInPlace(std::unique_ptr<PixelRows> block);

/// The block with its ink moved from where horizontal text sets it to the mirror place across
/// the cell's centre: ink in the lower left goes to the upper right, as vertical text sets the
/// comma, the full stop and the small kana.
std::unique_ptr<PixelRows> MovedToUpperRight(std::unique_ptr<PixelRows> block);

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
