#include "sources/by_name/named_source.h"

#include <algorithm>
#include <new>
#include <optional>

#include "cells/cell_rows.h"
#include "files/font_file.h"
#include "files/line_reader.h"
#include "fonts/bdf_glyph_scanner.h"
#include "fonts/glyph_name_index.h"
#include "layout/row_layout.h"
#include "text/shift_jis.h"

namespace tilemo {

namespace {

// Draws each bitmap row the scanner finds into its glyph's slot.
class SlotDrawer : public BitmapRowReceiver {
 public:
  SlotDrawer(std::vector<std::string>& rows, const CellPatternTable& table,
             std::size_t backgroundBytes, MemoryBudget& budget)
      : rows_(rows), table_(table), backgroundBytes_(backgroundBytes), budget_(budget) {}

  void OnBitmapRow(std::uint32_t glyph, std::string_view line, std::optional<long long> width) override {
    AppendCellRow(rows_[glyph], line, table_, width, backgroundBytes_, budget_);
  }

 private:
  std::vector<std::string>& rows_;
  const CellPatternTable& table_;
  std::size_t backgroundBytes_;
  MemoryBudget& budget_;
};

// What one character costs whatever the font holds: its glyph number and its share of the
// name index, the slots and the piece lists.
constexpr std::size_t kBytesPerCharacter =
    sizeof(std::uint32_t) + 2 * 8 + sizeof(std::string) + sizeof(std::vector<int>) + sizeof(std::size_t);

// A piece drawn from the rows of its characters' glyphs.
class NamedPiece : public PieceArt {
 public:
  NamedPiece(const RowLayout& layout, const std::uint32_t* characters, std::size_t count)
      : layout_(layout), characters_(characters), count_(count) {}
  std::size_t Bytes(std::string_view lineEnd) override { return layout_.ArtSize(characters_, count_, lineEnd); }
  void Write(std::string_view lineEnd, SinkWriter& out) override {
    layout_.Write(characters_, count_, lineEnd, out);
  }

 private:
  const RowLayout& layout_;
  const std::uint32_t* characters_;
  std::size_t count_;
};

class NamedLine : public GlyphLine {
 public:
  NamedLine(const FilePath& path, std::string jisText, std::string_view foreground, std::string_view background,
            MemoryBudget& budget)
      : path_(path),
        jisText_(std::move(jisText)),
        background_(background),
        budget_(budget),
        table_(BuildCellPatterns(std::string(foreground), std::string(background))) {
    // The font is opened before anything else is read; it stays open until the art is written.
    font_.emplace(path_);
    whole_ = ScanNamedGlyphs(*font_, jisText_, background_.size(), table_, budget_);
    wholeLayout_.emplace(whole_.rows);
  }

  std::size_t characters() const override { return whole_.glyphOfCharacter.size(); }
  bool HasGlyph(std::size_t i) const override { return wholeLayout_->HasRows(whole_.glyphOfCharacter[i]); }
  bool FirstCharacterDecidesRows() const override { return true; }
  std::vector<std::size_t> RowColumns(std::size_t i, const ColumnCount& count) override {
    // Rows are joined side by side, so a piece's row is exactly its characters' shares.
    std::vector<std::size_t> rows;
    const std::uint32_t glyph = whole_.glyphOfCharacter[i];
    for (std::size_t row = 0; row < wholeLayout_->Lines(glyph); ++row) {
      rows.push_back(count.ofText(wholeLayout_->Line(glyph, row)));
    }
    return rows;
  }

  std::vector<std::unique_ptr<PieceArt>> LayOut(const std::vector<CharacterRange>& pieces) override {
    std::vector<std::unique_ptr<PieceArt>> arts;
    if (pieces.size() == 1 || !whole_.orderSensitive) {
      // One scan serves every piece: each glyph was drawn from its own block alone.
      for (const CharacterRange& piece : pieces) {
        arts.push_back(std::make_unique<NamedPiece>(*wholeLayout_, whole_.glyphOfCharacter.data() + piece.first,
                                                    piece.count));
      }
      return arts;
    }
    // A font whose glyphs depend on which others are wanted: each piece is scanned on its
    // own, as drawing it alone would (the text is converted text: two bytes a character). The
    // file is closed first, since it is opened without sharing.
    font_.reset();
    scans_.reserve(pieces.size());
    layouts_.reserve(pieces.size());
    for (const CharacterRange& piece : pieces) {
      FontFile again(path_);
      const std::string_view text = std::string_view(jisText_).substr(2 * piece.first, 2 * piece.count);
      scans_.push_back(ScanNamedGlyphs(again, text, background_.size(), table_, budget_));
      layouts_.emplace_back(scans_.back().rows);
      arts.push_back(std::make_unique<NamedPiece>(layouts_.back(), scans_.back().glyphOfCharacter.data(),
                                                  piece.count));
    }
    return arts;
  }

 private:
  const FilePath& path_;
  std::string jisText_;
  std::string_view background_;
  MemoryBudget& budget_;
  CellPatternTable table_;
  std::optional<FontFile> font_;
  NamedGlyphs whole_;
  std::optional<RowLayout> wholeLayout_;
  std::vector<NamedGlyphs> scans_;  // reserved before use: the layouts point into them
  std::vector<RowLayout> layouts_;
};

}  // namespace

NamedGlyphs ScanNamedGlyphs(ByteSource& font, std::string_view jisText, std::size_t backgroundBytes,
                            const CellPatternTable& table, MemoryBudget& budget) {
  // A text too long for memory is refused before any of its bookkeeping is made.
  const std::size_t characters = jisText.size() / 2 + 1;
  if (characters > SIZE_MAX / kBytesPerCharacter) throw std::bad_alloc();
  budget.Claim(characters * kBytesPerCharacter);

  NamedGlyphs text;
  GlyphNameIndex names(jisText.size() / 2);
  text.glyphOfCharacter.reserve(jisText.size() / 2);
  std::size_t glyphCount = 0;
  ForEachGlyphKeyValue(jisText, [&](unsigned value) {
    const std::uint32_t glyph =
        names.FindOrAdd(static_cast<int>(value), static_cast<std::uint32_t>(glyphCount));
    if (glyph == glyphCount) ++glyphCount;
    text.glyphOfCharacter.push_back(glyph);
  });
  text.rows.resize(glyphCount);
  SlotDrawer drawer(text.rows, table, backgroundBytes, budget);
  BdfGlyphScanner scanner(names, glyphCount, drawer);
  LineReader reader(font, LineReader::kDefaultBlockSize, &budget);
  std::string_view line;
  while (scanner.WantsEveryLine() ? reader.Next(line) : reader.NextContaining("STARTCHAR ", line)) {
    if (!scanner.Feed(line)) break;
  }
  text.orderSensitive = scanner.orderSensitive();
  return text;
}

std::unique_ptr<GlyphLine> NamedSource::Read(std::string_view text, std::string_view foreground,
                                             std::string_view background, MemoryBudget& budget) {
  std::string jisText(text);  // the caller's text stays as typed
  ShiftJisToJis(jisText);
  return std::make_unique<NamedLine>(path_, std::move(jisText), foreground, background, budget);
}

}  // namespace tilemo
