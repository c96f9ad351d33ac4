// Art as a vector picture: a unit a pixel (times the scale), the ink as rectangles merged
// along each row, crisp at any zoom.
#pragma once

#include "writers/document_writer.h"

namespace tilemo {

/// Writes an SVG document: its size and view box in scaled pixels, a title, a background
/// rectangle when the blank has a colour, and every run of like pixels of a row as one
/// rectangle in its character's ink, a shade at its coverage's opacity.
class SvgWriter : public DocumentWriter {
 public:
  std::optional<std::size_t> Bytes(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) override;
  void Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) override;

 private:
};

}  // namespace tilemo
