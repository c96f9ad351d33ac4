// A block without its blank margins: its rows and columns cut to the box of its ink.
#pragma once

#include <memory>

#include "raster/pixel_rows.h"

namespace tilemo {

/// The rows of `inner` within `box` (found from the glyphs' ink, never from the pixels held).
class TrimmedRows : public PixelRows {
 public:
  TrimmedRows(std::unique_ptr<PixelRows> inner, const InkBox& box) : inner_(std::move(inner)), box_(box) {}

  std::size_t height() const override { return box_.empty() ? 0 : box_.bottom - box_.top; }
  std::size_t width() const override { return box_.empty() ? 0 : box_.right - box_.left; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override {
    inner_->Fill(box_.top + row, box_.left + from, count, levels, drawnBy);
  }
  void FillInk(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* bits) const override {
    inner_->FillInk(box_.top + row, box_.left + from, count, bits);
  }
  InkBox Ink(std::uint8_t threshold) const override;
  /// The inner block's: trimming leaves out blank rows and columns only.
  std::optional<std::uint64_t> InkedPixels() const override { return inner_->InkedPixels(); }

 private:
  std::unique_ptr<PixelRows> inner_;
  InkBox box_;
};

/// The block without its blank rows above and below and blank columns left and right, a pixel
/// counting as ink from `threshold` on; a block with no ink trims to nothing (no rows).
std::unique_ptr<PixelRows> Trimmed(std::unique_ptr<PixelRows> block, std::uint8_t threshold);

}  // namespace tilemo
