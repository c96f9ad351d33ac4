// The preview's picture of the art: every pixel as the cell the text art writes for it, kept
// for the page to paint, so that the preview is as straight as the pixels whatever the cells'
// widths in the browser's fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shapes/art_shape.h"
#include "writers/pixel_row_sink.h"

namespace tilemo::web {

/// How the art's pixels look as text in a fixed-pitch font: a row of text is 1 em tall and a
/// half-width column 0.5 em wide.
struct PixelShape {
  double width = 1;   ///< one pixel's width, in em
  double height = 1;  ///< one pixel's height, in em
  /// The cells are not all the same width (■ with an ASCII space): pasted art does not line up.
  bool unevenCells = false;
};

/// The pixel's shape for the cells drawn with (full-width, the East Asian Ambiguous ■ □ ░
/// among them, as two columns, the rest as one) or for packed characters (one column each).
PixelShape ShapeOfPixels(const std::vector<std::string>& cells, Packing packing);

/// Keeps every block's pixels as the text art writes them: with `shades` cells, a pixel's
/// shade (0 blank to shades − 1 ink) scaled to 0–255; otherwise 255 for ink (from kInkLevel)
/// and 0 for blank.
class PreviewPixels : public PixelRowSink {
 public:
  explicit PreviewPixels(std::size_t shades);

  void BeginBlock(std::size_t width, std::size_t height) override;
  void Row(const std::uint8_t* levels, const std::uint32_t* drawnBy, std::size_t width) override;

  /// Each block's pixels, row after row, the blocks one after another.
  std::vector<std::uint8_t> pixels;
  /// Each block's width and height, in pixels, in turn.
  std::vector<std::uint32_t> blocks;

 private:
  std::uint8_t valueOf_[256];
};

}  // namespace tilemo::web
