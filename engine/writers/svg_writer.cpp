#include "writers/svg_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "writers/byte_counter.h"

namespace tilemo {

template <class Out>
void SvgWriter::Emit(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, Out& out) const {
  const std::size_t scale = document.scale;
  const std::string width = std::to_string(DocumentWidth(blocks) * scale);
  const std::string height = std::to_string(DocumentHeight(document, blocks) * scale);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                     "\" shape-rendering=\"crispEdges\">\n<title>" + MarkupEscaped(document.title) + "</title>\n";
  if (document.palette.blank) {
    head += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + HexColor(*document.palette.blank) + "\"/>\n";
  }
  out.Append(head);
  std::vector<std::uint8_t> levels;
  std::vector<std::uint32_t> drawers;
  std::string rect;
  std::size_t top = 0;  // the block's first row in the picture
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const PixelRows& block = *blocks[b];
    if (b > 0) top += document.gap;
    const std::size_t blockWidth = block.width();
    levels.resize(blockWidth);
    drawers.resize(blockWidth);
    for (std::size_t row = 0; row < block.height(); ++row) {
      for (std::size_t from = 0; from < blockWidth; from += kRowStretch) {
        block.Fill(row, from, std::min(kRowStretch, blockWidth - from), &levels[from], &drawers[from]);
      }
      // Runs of pixels of one level and one ink.
      for (std::size_t start = 0; start < blockWidth;) {
        if (levels[start] == 0) {
          ++start;
          continue;
        }
        const Rgb ink = document.palette.InkOf(drawers[start]);
        std::size_t end = start + 1;
        while (end < blockWidth && levels[end] == levels[start] && document.palette.InkOf(drawers[end]) == ink) ++end;
        rect = "<rect x=\"" + std::to_string(start * scale) + "\" y=\"" + std::to_string((top + row) * scale) +
               "\" width=\"" + std::to_string((end - start) * scale) + "\" height=\"" + std::to_string(scale) +
               "\" fill=\"" + HexColor(ink) + "\"";
        if (levels[start] != 255) {
          char opacity[16];
          std::snprintf(opacity, sizeof opacity, "%.3g", levels[start] / 255.0);
          rect += " fill-opacity=\"";
          rect += opacity;
          rect += "\"";
        }
        rect += "/>\n";
        out.Append(rect);
        start = end;
      }
    }
    top += block.height();
  }
  out.Append("</svg>\n");
}

std::optional<std::size_t> SvgWriter::Bytes(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) {
  ByteCounter counter;
  Emit(document, blocks, counter);
  return counter.count();
}

void SvgWriter::Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) {
  Emit(document, blocks, out);
}

}  // namespace tilemo
