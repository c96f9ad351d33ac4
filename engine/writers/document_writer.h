// Writers of the whole art as one document (a web page, a picture): a head, every block's rows
// with a gap between two, a tail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "raster/pixel_rows.h"
#include "writers/colors.h"
#include "writers/sink_writer.h"

namespace tilemo {

/// What a document of the art says of it, besides its blocks.
struct ArtDocument {
  std::string title;         ///< the text drawn, UTF-8: a title and the picture's text
  std::string lang = "ja";   ///< the language of the text
  std::size_t scale = 1;     ///< each pixel scale × scale units of the picture
  std::size_t gap = 1;       ///< blank pixel rows between two blocks
  InkPalette palette;        ///< the ink of each character and the blank's colour
  /// Every pixel is blank or full ink (no shades): a picture may then be a palette of the inks.
  bool twoLevels = false;
};

/// One kind of document over the blocks' pixel rows, the blocks one below the other.
class DocumentWriter {
 public:
  virtual ~DocumentWriter();
  /// The exact bytes of the document; none when they are known only once made (compressed).
  virtual std::optional<std::size_t> Bytes(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) = 0;
  /// Writes the document.
  virtual void Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) = 0;
};

/// The widest of the blocks: every block is drawn that wide, blank on its right.
std::size_t DocumentWidth(const std::vector<const PixelRows*>& blocks);
/// The blocks' rows together with the gaps between them.
std::size_t DocumentHeight(const ArtDocument& document, const std::vector<const PixelRows*>& blocks);

/// Text as XML and HTML take it between tags and in attributes: & < > " escaped.
std::string MarkupEscaped(std::string_view text);

}  // namespace tilemo
