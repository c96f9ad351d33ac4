// Art drawn bigger: each pixel a square of pixels, so a bitmap font draws at any size.
#pragma once

#include <memory>

#include "raster/pixel_rows.h"

namespace tilemo {

/// The rows of `inner` with each pixel `scale` × `scale` pixels.
class ScaledRows : public PixelRows {
 public:
  ScaledRows(std::unique_ptr<PixelRows> inner, std::size_t scale) : inner_(std::move(inner)), scale_(scale) {}

  std::size_t height() const override { return inner_->height() * scale_; }
  std::size_t width() const override { return inner_->width() * scale_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  std::unique_ptr<PixelRows> inner_;
  std::size_t scale_;
};

/// The rows of `inner` with `left` blank columns before them and blank columns after them up to
/// `width` in all: a block aligned within a wider art.
class PaddedRows : public PixelRows {
 public:
  PaddedRows(std::unique_ptr<PixelRows> inner, std::size_t left, std::size_t width)
      : inner_(std::move(inner)), left_(left), width_(width) {}

  std::size_t height() const override { return inner_->height(); }
  std::size_t width() const override { return width_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  std::unique_ptr<PixelRows> inner_;
  std::size_t left_;
  std::size_t width_;
};

}  // namespace tilemo
