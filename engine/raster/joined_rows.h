// The pixel rows of glyphs found by name, their rows joined side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "glyphs/placed_glyphs.h"
#include "raster/pixel_rows.h"

namespace tilemo {

/// Draws a joined placement's rows: as many as the first character's glyph has, each the
/// characters' rows (what each keeps after its cut) side by side; rows may differ in width.
class JoinedRows : public PixelRows {
 public:
  explicit JoinedRows(JoinedPlacement placement);

  std::size_t height() const override { return rowWidths_.size(); }
  std::size_t width() const override { return width_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;

 private:
  JoinedPlacement placement_;
  std::vector<std::size_t> rowWidths_;
  std::size_t width_ = 0;
};

}  // namespace tilemo
