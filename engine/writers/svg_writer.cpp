#include "writers/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>


namespace tilemo {

namespace {

// Writes text at `at`; the end of what was written.
template <std::size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

// Writes the decimal digits of a number at `at`.
char* PutNumber(char* at, std::size_t value) { return std::to_chars(at, at + 24, value).ptr; }

}  // namespace

void SvgWriter::Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) {
  const std::size_t scale = document.scale;
  const std::string width = std::to_string(DocumentWidth(blocks) * scale);
  const std::string height = std::to_string(DocumentHeight(document, blocks) * scale);
  // The first ink is the group's fill, so most rectangles name none.
  const std::string groupInk = HexColor(document.palette.inks.front());
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                     "\" shape-rendering=\"crispEdges\">\n<title>" + MarkupEscaped(document.title) + "</title>\n";
  if (document.palette.blank) {
    head += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + HexColor(*document.palette.blank) + "\"/>\n";
  }
  head += "<g fill=\"" + groupInk + "\">\n";
  out.Append(head);
  // One ink for every character: the drawers need not be known.
  const bool oneInk = document.palette.inkOf.empty();
  std::vector<std::uint8_t> levels;
  std::vector<std::uint32_t> drawers;
  std::size_t top = 0;  // the block's first row in the picture
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const PixelRows& block = *blocks[b];
    if (b > 0) top += document.gap;
    const std::size_t blockWidth = block.width();
    levels.resize(blockWidth);
    drawers.resize(oneInk ? 0 : blockWidth);
    for (std::size_t row = 0; row < block.height(); ++row) {
      for (std::size_t from = 0; from < blockWidth; from += kRowStretch) {
        block.Fill(row, from, std::min(kRowStretch, blockWidth - from), &levels[from], oneInk ? nullptr : &drawers[from]);
      }
      auto inkAt = [&](std::size_t column) { return oneInk ? 0u : document.palette.inkOf.size() > drawers[column] ? document.palette.inkOf[drawers[column]] : 0u; };
      // Runs of pixels of one level and one ink.
      for (std::size_t start = 0; start < blockWidth;) {
        if (levels[start] == 0) {
          ++start;
          continue;
        }
        const unsigned ink = inkAt(start);
        std::size_t end = start + 1;
        while (end < blockWidth && levels[end] == levels[start] && inkAt(end) == ink) ++end;
        // Each rectangle made in place: a row of a long line has a great many.
        char rect[256];
        char* at = Put(rect, "<rect x=\"");
        at = PutNumber(at, start * scale);
        at = Put(at, "\" y=\"");
        at = PutNumber(at, (top + row) * scale);
        at = Put(at, "\" width=\"");
        at = PutNumber(at, (end - start) * scale);
        at = Put(at, "\" height=\"");
        at = PutNumber(at, scale);
        *at++ = '"';
        if (ink != 0) {
          at = Put(at, " fill=\"");
          const std::string hex = HexColor(document.palette.inks[ink]);
          std::memcpy(at, hex.data(), hex.size());
          at += hex.size();
          *at++ = '"';
        }
        if (levels[start] != 255) {
          at = Put(at, " fill-opacity=\"");
          at += std::snprintf(at, 16, "%.3g", levels[start] / 255.0);
          *at++ = '"';
        }
        at = Put(at, "/>\n");
        out.Append(rect, static_cast<std::size_t>(at - rect));
        start = end;
      }
    }
    top += block.height();
  }
  out.Append("</g>\n</svg>\n");
}

std::optional<std::size_t> SvgWriter::Bytes(const ArtDocument&, const std::vector<const PixelRows*>&) {
  // Known only by making the picture twice, which would take twice as long: a sink that
  // keeps it grows as it comes.
  return std::nullopt;
}


}  // namespace tilemo
