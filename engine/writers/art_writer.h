// A writer turns a block's pixel rows into the bytes of one kind of output; it alone knows
// those bytes, and counts them before it writes them, so the sink is told the art's exact size
// before the first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "raster/pixel_rows.h"
#include "writers/sink_writer.h"

namespace tilemo {

/// One kind of text art over pixel rows.
class ArtWriter {
 public:
  virtual ~ArtWriter();
  /// The level from which a pixel shows as ink in this output, for trimming its margins.
  virtual std::uint8_t InkThreshold() const = 0;
  /// Rows of text the block is written as.
  virtual std::size_t TextRows(const PixelRows& block) const = 0;
  /// Characters (cells) across the block's text rows.
  virtual std::size_t CellsAcross(const PixelRows& block) const = 0;
  /// The exact bytes of the block's text, each text row followed by lineEnd; std::bad_alloc
  /// when that passes what memory can address.
  virtual std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) = 0;
  /// Writes the block's text, Bytes long.
  virtual void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) = 0;
};

}  // namespace tilemo
