/*
 * Vertical art is built from nested views over pixel rows: a character's block may be turned or
 * shifted within its cell, and the finished blocks are then placed in columns. The views store
 * offsets and sizes, not pixels; a Fill travels down through them, each changing the coordinates
 * and clipping the stretch, while an Ink box travels back up through the reverse change. Each view
 * owns the rows it wraps, so sizes are read before ownership passes on.
 */
#include "shapes/vertical_rows.h"

#include <algorithm>
#include <cstring>

namespace tilemo {

void TurnedRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                      std::uint32_t* drawnBy) const {
  // Row r of the turned block is column r of the inner one, read bottom to top. Only a few
  // characters turn, each one glyph: a pixel at a time is quick enough.
  const std::size_t innerHeight = inner_->height();
  for (std::size_t i = 0; i < count; ++i) {
    inner_->Fill(innerHeight - 1 - (from + i), row, 1, levels + i, drawnBy == nullptr ? nullptr : drawnBy + i);
  }
}

InkBox TurnedRows::Ink(std::uint8_t threshold) const {
  const InkBox inner = inner_->Ink(threshold);
  if (inner.empty()) return inner;
  const std::size_t innerHeight = inner_->height();
  // Inner columns become rows unchanged, but inner rows become columns in reverse, so bottom gives
  // the left edge. With an inner height of 10, rows 2 up to 5 become columns 5 up to 8.
  return {inner.left, inner.right, innerHeight - inner.bottom, innerHeight - inner.top};
}

void MovedRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                     std::uint32_t* drawnBy) const {
  std::memset(levels, 0, count);
  if (drawnBy != nullptr) std::fill(drawnBy, drawnBy + count, kNoDrawer);
  // Signed, because a block moved down has rows above its first one, which would wrap as unsigned
  // values; those rows stay blank.
  const std::int64_t innerRow = static_cast<std::int64_t>(row) - down_;
  if (innerRow < 0 || innerRow >= static_cast<std::int64_t>(inner_->height())) return;
  const std::int64_t width = static_cast<std::int64_t>(inner_->width());
  if (innerRow >= static_cast<std::int64_t>(inner_->height())) return;
  // The stretch is clipped in outer coordinates and shifted back for the inner call. With right_
  // at -4, an inner width of 16 and a request for columns 0 to 7, the inner columns read are 4 to
  // 11.
  const std::int64_t begin = std::max<std::int64_t>(static_cast<std::int64_t>(from), right_);
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(from + count), width + right_);
  if (begin >= end) return;
  const std::size_t offset = static_cast<std::size_t>(begin) - from;
  inner_->Fill(static_cast<std::size_t>(innerRow), static_cast<std::size_t>(begin - right_),
               static_cast<std::size_t>(end - begin), levels + offset, drawnBy == nullptr ? nullptr : drawnBy + offset);
}

InkBox MovedRows::Ink(std::uint8_t threshold) const {
  const InkBox inner = inner_->Ink(threshold);
  if (inner.empty()) return inner;
  const std::int64_t rows = static_cast<std::int64_t>(height());
  const std::int64_t columns = static_cast<std::int64_t>(width());
  // Edges pushed past either side stop at the border, which keeps negative values out of the
  // unsigned box.
  const auto clamp = [](std::int64_t value, std::int64_t most) { return static_cast<std::size_t>(std::clamp<std::int64_t>(value, 0, most)); };
  InkBox box{clamp(static_cast<std::int64_t>(inner.top) + down_, rows), clamp(static_cast<std::int64_t>(inner.bottom) + down_, rows),
             clamp(static_cast<std::int64_t>(inner.left) + right_, columns), clamp(static_cast<std::int64_t>(inner.right) + right_, columns)};
  // Ink moved wholly out of the block can leave equal edges at a border; the default box replaces
  // such leftovers.
  return box.empty() ? InkBox() : box;
}

std::unique_ptr<PixelRows> TurnedInPlace(std::unique_ptr<PixelRows> block) {
  const std::size_t width = block->width();
  const std::size_t height = block->height();
  // Turned, the block is `height` wide and `width` tall: its centre goes back on the cell's.
  const std::int64_t right = (static_cast<std::int64_t>(width) - static_cast<std::int64_t>(height)) / 2;
  // A cell 8 wide and 16 tall turns into 16 by 8, so it moves 4 left and 4 down: its middle 8
  // columns are kept, on rows 4 to 11.
  const std::int64_t down = (static_cast<std::int64_t>(height) - static_cast<std::int64_t>(width)) / 2;
  return std::make_unique<MovedRows>(std::make_unique<TurnedRows>(std::move(block)), right, down, width, height);
}

std::unique_ptr<PixelRows> MovedToUpperRight(std::unique_ptr<PixelRows> block) {
  const InkBox ink = block->Ink(kInkLevel);
  if (ink.empty()) return block;
  // The box mirrored across the centre: left becomes width - right, top becomes height - bottom.
  const std::int64_t right = static_cast<std::int64_t>(block->width() - ink.right) - static_cast<std::int64_t>(ink.left);
  // In a 16 by 16 cell, ink on rows 11 up to 15 and columns 1 up to 5 gives right 10 and down -10,
  // landing on rows 1 up to 5 and columns 11 up to 15.
  const std::int64_t down = static_cast<std::int64_t>(block->height() - ink.bottom) - static_cast<std::int64_t>(ink.top);
  // Only towards the upper right: ink already there stays.
  if (right <= 0 && down >= 0) return block;
  // Each direction is limited by itself, so ink already far enough right can still move up, and
  // the other way round.
  return std::make_unique<MovedRows>(std::move(block), std::max<std::int64_t>(right, 0), std::min<std::int64_t>(down, 0));
}

// Measures every column before placing any, because the first column's left edge depends on the
// total width. The blocks are moved out of the argument into columns_, with tops that never
// decrease down a column, which the binary search in Fill relies on.
VerticalRows::VerticalRows(std::vector<std::vector<std::unique_ptr<PixelRows>>> columns) {
  std::vector<std::size_t> widths;
  for (const std::vector<std::unique_ptr<PixelRows>>& column : columns) {
    std::size_t widest = 0;
    std::size_t tall = 0;
    for (const std::unique_ptr<PixelRows>& block : column) {
      widest = std::max(widest, block->width());
      tall += block->height();
    }
    widths.push_back(widest);
    width_ += widest + (widths.size() > 1 ? 1 : 0);
    height_ = std::max(height_, tall);
  }
  // The first column goes on the right: its left edge is the width of those after it.
  std::size_t right = width_;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    Column column{right - widths[k], widths[k], {}};
    std::size_t top = 0;
    for (std::unique_ptr<PixelRows>& block : columns[k]) {
      // Read while the block is still held here; the push below moves it away, and top must
      // advance afterwards.
      const std::size_t tall = block->height();
      const std::size_t left = column.left + (widths[k] - block->width()) / 2;
      column.blocks.push_back({std::move(block), top, left});
      top += tall;
    }
    right = column.left > 0 ? column.left - 1 : 0;  // one blank pixel column between two
    columns_.push_back(std::move(column));
  }
}

void VerticalRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                        std::uint32_t* drawnBy) const {
  std::memset(levels, 0, count);
  if (drawnBy != nullptr) std::fill(drawnBy, drawnBy + count, kNoDrawer);
  const std::size_t end = from + count;
  for (const Column& column : columns_) {
    // Both ends are exclusive, so a column that only touches the stretch is skipped.
    if (column.left >= end || column.left + column.width <= from) continue;
    // The block the row crosses in this column, if any: the last whose top is at or above it.
    const auto after = std::upper_bound(column.blocks.begin(), column.blocks.end(), row,
                                        [](std::size_t value, const Placed& placed) { return value < placed.top; });
    // The first block's top is 0, so this happens only in a column with no blocks. Where a block
    // of no height shares its top with the next, the search settles on the later one.
    if (after == column.blocks.begin()) continue;
    const Placed& placed = *(after - 1);
    // Below the last block of a shorter column the pixels keep the blank written at the start.
    if (row >= placed.top + placed.block->height()) continue;
    const std::size_t left = std::max(from, placed.left);
    const std::size_t right = std::min(end, placed.left + placed.block->width());
    if (left >= right) continue;
    // Columns do not overlap, so each writes its own part of the stretch and their order has no
    // effect on the result.
    placed.block->Fill(row - placed.top, left - placed.left, right - left, levels + (left - from),
                       drawnBy == nullptr ? nullptr : drawnBy + (left - from));
  }
}

InkBox VerticalRows::Ink(std::uint8_t threshold) const {
  InkBox box;
  for (const Column& column : columns_) {
    for (const Placed& placed : column.blocks) {
      InkBox own = placed.block->Ink(threshold);
      // Skipped before the offsets are added, so that a blank character cannot stretch the joint
      // box to its position.
      if (own.empty()) continue;
      box.Add({own.top + placed.top, own.bottom + placed.top, own.left + placed.left, own.right + placed.left});
    }
  }
  return box;
}

}  // namespace tilemo
