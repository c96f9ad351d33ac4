// Text art as a web page: the cells in a <pre>, every cell as wide as the widest so that any
// cells line up (■, ░ and ▀ among them), colours as classes.
#pragma once

#include "writers/cell_maker.h"
#include "writers/document_writer.h"

namespace tilemo {

/// Writes one complete UTF-8 document: its language, a title, and the art as an image whose
/// text is the text drawn; each block's rows, an empty line between two blocks.
class HtmlWriter : public DocumentWriter {
 public:
  /// `cellColumns`: the terminal columns of the widest cell (two for ■ and its kind).
  HtmlWriter(CellMaker cells, std::size_t cellColumns) : cells_(std::move(cells)), cellColumns_(cellColumns) {}

  std::optional<std::size_t> Bytes(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) override;
  void Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) override;

 private:

  CellMaker cells_;
  std::size_t cellColumns_;
};

}  // namespace tilemo
