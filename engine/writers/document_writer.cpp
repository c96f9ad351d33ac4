/*
 * Measures blocks stacked one below the other and escapes text for markup, keeping no state
 * between calls.
 */
#include "writers/document_writer.h"

#include <algorithm>

namespace tilemo {

DocumentWriter::~DocumentWriter() = default;

std::size_t DocumentWidth(const std::vector<const PixelRows*>& blocks) {
  std::size_t width = 0;
  for (const PixelRows* block : blocks) width = std::max(width, block->width());
  return width;
}

std::size_t DocumentHeight(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) {
  std::size_t height = 0;
  // Only blocks after the first add a gap: heights 16 and 16 with gap 1 give 33.
  for (std::size_t b = 0; b < blocks.size(); ++b) height += blocks[b]->height() + (b > 0 ? document.gap : 0);
  return height;
}

std::string MarkupEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      // Each becomes its own space, so CR LF leaves two.
      case '\n':
      case '\r':
      case '\t': escaped += ' '; break;
      // The unsigned cast keeps UTF-8 bytes from 0x80 up, which a signed char would hold as
      // negative and drop.
      default:
        // Other control characters have no place in XML at all.
        if (static_cast<unsigned char>(c) >= 0x20 && c != '\x7f') escaped += c;
    }
  }
  return escaped;
}

}  // namespace tilemo
