#include "sources/by_encoding/source_by_encoding.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "cells/glyph_cells.h"
#include "files/font_format_error.h"
#include "fonts/bitmap_font.h"
#include "layout/metric_layout.h"
#include "text/font_charset.h"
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

class LineByEncoding : public GlyphLine {
 public:
  LineByEncoding(std::vector<const BitmapGlyph*> glyphs, int ascent, int descent, GlyphCells& cells)
      : glyphs_(std::move(glyphs)), ascent_(ascent), descent_(descent), cells_(cells) {}

  std::size_t characters() const override { return glyphs_.size(); }
  bool HasGlyph(std::size_t i) const override { return glyphs_[i] != nullptr; }
  bool FirstCharacterDecidesRows() const override { return false; }

  std::vector<std::size_t> RowColumns(std::size_t i, const ColumnCount& count) override {
    std::vector<std::size_t> rows;
    if (glyphs_[i] == nullptr) return rows;
    const BitmapGlyph& glyph = *glyphs_[i];
    const std::size_t cells = glyph.advance > 0 ? static_cast<std::size_t>(glyph.advance) : 0;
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
      arts.push_back(std::make_unique<MetricPiece>(std::move(line), cells_));
    }
    return arts;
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
  std::string share_;
};

}  // namespace

// A font and what has been read of it.
struct SourceByEncoding::Font {
  FontInput input;
  bool inMemoryYet = false;
  std::string held;                      // the bytes of a file that cannot seek (a pipe)
  std::string inflated;                  // a gzip-compressed font's content, read in place
  std::optional<MemorySource> memory;    // over inflated when the font is compressed, else over held
  std::optional<FontHeader> header;      // once read
  std::map<std::uint32_t, BitmapGlyph> glyphs;  // by code: the glyphs read so far
  std::set<std::uint32_t> absent;               // codes asked for that the font lacks

  SeekableSource& Bytes() { return memory ? static_cast<SeekableSource&>(*memory) : *input.file; }
};

SourceByEncoding::SourceByEncoding(std::vector<FontInput> fonts) {
  for (FontInput& input : fonts) {
    fonts_.push_back(std::make_unique<Font>());
    fonts_.back()->input = std::move(input);
  }
}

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
  for (const std::unique_ptr<Font>& font : fonts_) {
    const std::string& path = font->input.path;
    if (!font->inMemoryYet) {
      // A pipe's bytes come once, but the readers go back to the top (and a PCF's tables lie
      // anywhere): they are kept whole, like an inflated font.
      if (!font->input.file->CanSeek()) {
        font->held = ReadToEnd(*font->input.file, kept_);
        font->memory.emplace(font->held);
      }
      if (auto inflated = InflateWholeFont(font->Bytes(), path, kept_)) {
        font->inflated = std::move(*inflated);
        font->memory.emplace(font->inflated);
        font->held = std::string();
      }
      font->inMemoryYet = true;
    }
    // The codes of the characters still without a glyph, by the font's character set.
    std::multimap<std::uint32_t, char32_t> characterOfCode;  // two may share one (～ and 〜)
    auto codesOf = [&](FontCharset charset) {
      characterOfCode.clear();
      for (const auto& [character, glyph] : glyphOf) {
        if (glyph != nullptr) continue;
        if (const auto code = CodeInCharset(charset, character)) characterOfCode.emplace(*code, character);
      }
    };
    // Only codes never asked of this font are read; the font is not opened again when every
    // code the line needs was asked before.
    std::vector<std::uint32_t> unread;
    auto unreadCodes = [&]() {
      unread.clear();
      for (const auto& entry : characterOfCode) {
        const std::uint32_t code = entry.first;
        if (font->glyphs.count(code) == 0 && font->absent.count(code) == 0 &&
            (unread.empty() || unread.back() != code)) {
          unread.push_back(code);
        }
      }
      return unread;
    };
    if (font->header) {
      codesOf(*CharsetOfFont(font->header->charsetRegistry, font->header->charsetEncoding));
      unreadCodes();
    }
    if (!font->header || !unread.empty()) {
      auto wanted = [&](const FontHeader& header) {
        const auto set = CharsetOfFont(header.charsetRegistry, header.charsetEncoding);
        if (!set) {
          throw FontFormatError(path, "the character set " +
                                          CharsetName(header.charsetRegistry, header.charsetEncoding) +
                                          " is none of " + kCharsetsRead);
        }
        codesOf(*set);
        return unreadCodes();
      };
      // Claimed from the line's budget: what reading takes for a while, and the glyphs kept,
      // which are bounded by the font itself.
      BitmapFont read = ReadBitmapFont(font->Bytes(), path, wanted, budget);
      if (!font->header) font->header = read.header;
      for (FoundGlyph& found : read.glyphs) font->glyphs.emplace(found.code, std::move(found.glyph));
      for (const std::uint32_t code : unread) {
        if (font->glyphs.count(code) == 0) font->absent.insert(code);
      }
    }
    ascent = std::max(ascent, font->header->ascent);
    descent = std::max(descent, font->header->descent);
    for (const auto& [code, character] : characterOfCode) {
      const auto at = font->glyphs.find(code);
      if (at != font->glyphs.end()) glyphOf[character] = &at->second;
    }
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
  return std::make_unique<LineByEncoding>(std::move(glyphs), ascent, descent, *cells_);
}

}  // namespace tilemo
