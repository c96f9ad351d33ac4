// Text art in colour for a terminal: the cells with SGR escape sequences, every line ending in
// a reset, so pasted or paged lines (less -R) stay clean.
#pragma once

#include <string>

#include "writers/art_writer.h"
#include "writers/cell_maker.h"
#include "writers/colors.h"

namespace tilemo {

/// Writes cells coloured: each ink cell in its character's ink (none given: the terminal's own
/// foreground), every cell on the blank colour when one is given. 24-bit colour, or the
/// nearest of the 256-colour palette.
class AnsiWriter : public ArtWriter {
 public:
  AnsiWriter(CellMaker cells, std::uint8_t inkThreshold, InkPalette palette, bool trueColor)
      : cells_(std::move(cells)), inkThreshold_(inkThreshold), palette_(std::move(palette)), trueColor_(trueColor) {}

  std::uint8_t InkThreshold() const override { return inkThreshold_; }
  std::size_t TextRows(const PixelRows& block) const override { return cells_.TextRows(block); }
  std::size_t CellsAcross(const PixelRows& block) const override { return cells_.CellsAcross(block); }
  std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) override;
  void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) override;

 private:
  template <class Out>
  void Emit(const PixelRows& block, std::string_view lineEnd, Out& out) const;
  // The parameters of an SGR sequence that sets a colour: 38 foreground, 48 background.
  std::string ColorParameters(int which, Rgb color) const;

  CellMaker cells_;
  std::uint8_t inkThreshold_;
  InkPalette palette_;
  bool trueColor_;
};

}  // namespace tilemo
