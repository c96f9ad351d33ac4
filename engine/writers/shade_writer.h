// Grey art: each pixel one of several cells by how much of it the glyphs cover.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "writers/art_writer.h"

namespace tilemo {

/// Writes each pixel as a shade (at least two cells, blank first): level g is shade
/// g × shades / 256, so a 1-bit glyph's ink is the last shade and its blank the first.
class ShadeWriter : public ArtWriter {
 public:
  explicit ShadeWriter(std::vector<std::string> shades);

  std::uint8_t InkThreshold() const override { return threshold_; }
  std::size_t TextRows(const PixelRows& block) const override { return block.height(); }
  std::size_t CellsAcross(const PixelRows& block) const override { return block.width(); }
  std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) override;
  void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) override;

 private:
  std::vector<std::string> shades_;
  std::array<std::size_t, 256> shadeOf_{};  // each level's shade
  std::uint8_t threshold_ = 255;            // the first level that is not the blank shade
};

}  // namespace tilemo
