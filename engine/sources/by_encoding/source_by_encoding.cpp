#include "sources/by_encoding/source_by_encoding.h"

#include <algorithm>
#include <map>

#include "cells/glyph_cells.h"
#include "fonts/bitmap_font.h"
#include "fonts/encoded_bitmap_font.h"
#include "layout/metric_layout.h"
#include "layout/shaded_layout.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

// A piece placed by the fonts' metrics, its cells shared with the line's other pieces.
class MetricPiece : public PieceArt {
 public:
  MetricPiece(MetricLine line, GlyphCells& cells) : line_(std::move(line)), cells_(cells) {}
  std::size_t Bytes(std::string_view lineEnd) override { return MetricLineBytes(line_, cells_, lineEnd); }
  void Write(std::string_view lineEnd, SinkWriter& out) override { WriteMetricLine(line_, cells_, lineEnd, out); }

 private:
  MetricLine line_;
  GlyphCells& cells_;
};

// A piece placed by the fonts' metrics, drawn in shades.
class ShadedPiece : public PieceArt {
 public:
  ShadedPiece(MetricLine line, const std::vector<std::string>& shades) : line_(std::move(line)), shades_(shades) {}
  std::size_t Bytes(std::string_view lineEnd) override { return ShadedLineBytes(line_, shades_, lineEnd); }
  void Write(std::string_view lineEnd, SinkWriter& out) override { WriteShadedLine(line_, shades_, lineEnd, out); }

 private:
  MetricLine line_;
  const std::vector<std::string>& shades_;
};

class LineByEncoding : public GlyphLine {
 public:
  LineByEncoding(std::vector<const BitmapGlyph*> glyphs, int ascent, int descent, GlyphCells& cells,
                 const std::vector<std::string>& shades)
      : glyphs_(std::move(glyphs)), ascent_(ascent), descent_(descent), cells_(cells), shades_(shades) {}

  std::size_t characters() const override { return glyphs_.size(); }
  bool HasGlyph(std::size_t i) const override { return glyphs_[i] != nullptr; }
  bool FirstCharacterDecidesRows() const override { return false; }

  std::vector<std::size_t> RowColumns(std::size_t i, const ColumnCount& count) override {
    std::vector<std::size_t> rows;
    if (glyphs_[i] == nullptr) return rows;
    const BitmapGlyph& glyph = *glyphs_[i];
    const std::size_t cells = glyph.advance > 0 ? static_cast<std::size_t>(glyph.advance) : 0;
    if (!shades_.empty()) {
      // Where glyphs overlap a pixel takes the larger shade, so a row's cells depend on the
      // neighbours: counted as the widest shade, a bound that keeps every row within a limit.
      std::size_t widest = 0;
      for (const std::string& shade : shades_) widest = std::max(widest, count.ofText(shade));
      rows.assign(static_cast<std::size_t>(std::max(ascent_ + descent_, 0)), cells * widest);
      return rows;
    }
    // Among other glyphs a row keeps `cells` cells, but ink reaching past the advance may land
    // in a neighbour's cells, and a neighbour's in these. So a row counts every pixel of its
    // ink when ink is the wider cell, and only the ink inside its own advance when blank is.
    const bool inkWider = count.ink > count.blank;
    const int top = ascent_ - (glyph.yOffset + glyph.height);  // the art row of bitmap row 0
    rows.assign(static_cast<std::size_t>(std::max(ascent_ + descent_, 0)), cells * count.blank);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int bitmapRow = static_cast<int>(row) - top;
      if (bitmapRow < 0 || bitmapRow >= glyph.height) continue;
      std::size_t ink = 0;
      for (int column = 0; column < glyph.width; ++column) {
        const int at = glyph.xOffset + column;
        if (glyph.Ink(bitmapRow, column) && (inkWider || (at >= 0 && at < glyph.advance))) ++ink;
      }
      rows[row] = inkWider ? rows[row] + ink * (count.ink - count.blank) : rows[row] - ink * (count.blank - count.ink);
    }
    return rows;
  }

  std::vector<std::unique_ptr<PieceArt>> LayOut(const std::vector<CharacterRange>& pieces) override {
    std::vector<std::unique_ptr<PieceArt>> arts;
    for (const CharacterRange& piece : pieces) {
      MetricLine line = EmptyLine();
      for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
        if (glyphs_[i] != nullptr) line.Add(*glyphs_[i]);
      }
      if (shades_.empty()) {
        arts.push_back(std::make_unique<MetricPiece>(std::move(line), cells_));
      } else {
        arts.push_back(std::make_unique<ShadedPiece>(std::move(line), shades_));
      }
    }
    return arts;
  }

  std::optional<PixelBlock> Pixels(const CharacterRange& piece, MemoryBudget& budget) override {
    MetricLine line = EmptyLine();
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (glyphs_[i] != nullptr) line.Add(*glyphs_[i]);
    }
    if (shades_.empty()) return MetricLinePixels(line, budget);
    return ShadedLinePixels(line, shades_.size(), budget);
  }

  std::vector<std::string> LevelCells() const override {
    if (!shades_.empty()) return shades_;
    return {std::string(cells_.background()), std::string(cells_.foreground())};
  }

 private:
  MetricLine EmptyLine() const {
    MetricLine line;
    line.ascent = ascent_;
    line.descent = descent_;
    return line;
  }

  std::vector<const BitmapGlyph*> glyphs_;  // each character's, kept by the source; nullptr: left out
  int ascent_;
  int descent_;
  GlyphCells& cells_;  // the cells of each glyph's rows, shared by the shares, every piece and later lines
  const std::vector<std::string>& shades_;  // the source's; none: the two cells
};

}  // namespace

SourceByEncoding::SourceByEncoding(std::vector<FontInput> fonts) {
  for (FontInput& input : fonts) fonts_.push_back(std::make_unique<EncodedBitmapFont>(std::move(input)));
}

SourceByEncoding::SourceByEncoding(std::vector<std::unique_ptr<CodedFont>> fonts, std::vector<std::string> shades)
    : fonts_(std::move(fonts)), shades_(std::move(shades)) {}

SourceByEncoding::~SourceByEncoding() = default;

std::unique_ptr<GlyphLine> SourceByEncoding::Read(std::string_view text, std::string_view foreground,
                                                  std::string_view background, MemoryBudget& budget) {
  std::vector<char32_t> characters;
  for (std::size_t pos = 0; pos < text.size();) characters.push_back(NextUtf8(text, pos));
  budget.Claim(characters.size() * (sizeof(char32_t) + sizeof(PlacedGlyph)));

  // Each distinct character once, with the glyph found for it.
  std::map<char32_t, const BitmapGlyph*> glyphOf;
  for (const char32_t c : characters) {
    if (c != kNoCharacter) glyphOf.emplace(c, nullptr);
  }
  int ascent = 0;  // the line's: the tallest among the fonts
  int descent = 0;
  for (const std::unique_ptr<CodedFont>& font : fonts_) {
    // Every font is loaded, even with nothing left to find: the line is as tall as them all.
    std::vector<char32_t> unfound;
    for (const auto& [character, glyph] : glyphOf) {
      if (glyph == nullptr) unfound.push_back(character);
    }
    font->Load(unfound, budget);
    ascent = std::max(ascent, font->ascent());
    descent = std::max(descent, font->descent());
    for (const char32_t character : unfound) glyphOf[character] = font->Find(character);
  }

  std::vector<const BitmapGlyph*> glyphs(characters.size(), nullptr);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto at = glyphOf.find(characters[i]);
    if (at != glyphOf.end()) glyphs[i] = at->second;
  }
  // The glyphs' cells are kept for the lines after, while they are drawn alike.
  const int rows = std::max(0, ascent + descent);
  if (!cells_ || !cells_->Draws(ascent, rows, foreground, background)) {
    cells_ = std::make_unique<GlyphCells>(ascent, rows, foreground, background);
  }
  return std::make_unique<LineByEncoding>(std::move(glyphs), ascent, descent, *cells_, shades_);
}

}  // namespace tilemo
