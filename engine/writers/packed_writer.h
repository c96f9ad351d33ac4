// Pixels packed into characters: block elements (two rows a character), quadrants (2×2) or
// braille patterns (2×4).
#pragma once

#include "shapes/art_shape.h"
#include "writers/cell_maker.h"
#include "writers/art_writer.h"

namespace tilemo {


/// Writes a character for every 1×2 (half), 2×2 (quad) or 2×4 (braille) pixels, a pixel ink
/// from kInkLevel on, the block made that multiple wide and tall with blank pixels on the right
/// and at the bottom. The rows are read as many at a time as a character holds.
class PackedWriter : public ArtWriter {
 public:
  explicit PackedWriter(Packing packing) : packing_(packing) {}

  std::uint8_t InkThreshold() const override { return kInkLevel; }
  std::size_t TextRows(const PixelRows& block) const override;
  std::size_t CellsAcross(const PixelRows& block) const override;
  std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) override;
  void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) override;

 private:
  // Calls each(dots of a character) for every character of every text row, and endRow()
  // after each text row.
  template <class Each, class EndRow>
  void ForEachCharacter(const PixelRows& block, Each&& each, EndRow&& endRow) const;

  Packing packing_;
};

}  // namespace tilemo
