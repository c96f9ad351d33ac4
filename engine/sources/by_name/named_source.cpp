#include "sources/by_name/named_source.h"

#include <algorithm>
#include <new>
#include <optional>

#include "base/hex_digits.h"
#include "files/font_file.h"
#include "files/line_reader.h"
#include "fonts/bdf_glyph_scanner.h"
#include "fonts/glyph_name_index.h"
#include "text/shift_jis.h"

namespace tilemo {

namespace {

// Keeps each bitmap line the scanner finds as pixels of its glyph: four a hexadecimal digit,
// other bytes nothing, and the cut its width gives.
class RowKeeper : public BitmapRowReceiver {
 public:
  RowKeeper(std::vector<JoinedGlyph>& glyphs, MemoryBudget& budget) : glyphs_(glyphs), budget_(budget) {}

  void OnBitmapRow(std::uint32_t glyph, std::string_view line, std::optional<long long> width) override {
    JoinedRow row;
    std::size_t digits = 0;
    for (const char c : line) digits += HexDigitValue(c) >= 0;
    budget_.Claim(sizeof(JoinedRow) + (digits + 1) / 2);
    row.bits.assign((digits + 1) / 2, 0);
    std::size_t d = 0;
    for (const char c : line) {
      const int value = HexDigitValue(c);
      if (value < 0) continue;
      row.bits[d / 2] |= static_cast<std::uint8_t>(d % 2 == 0 ? value << 4 : value);
      ++d;
    }
    row.pixels = 4 * digits;
    if (width) row.cut = static_cast<unsigned long long>(TrimCells(*width));
    glyphs_[glyph].rows.push_back(std::move(row));
  }

 private:
  std::vector<JoinedGlyph>& glyphs_;
  MemoryBudget& budget_;
};

// What one character costs whatever the font holds: its glyph number and its share of the
// name index, the glyphs and the pieces.
constexpr std::size_t kBytesPerCharacter =
    sizeof(std::uint32_t) + 2 * 8 + sizeof(JoinedGlyph) + sizeof(std::vector<int>) + sizeof(std::size_t);

class NamedLine : public GlyphLine {
 public:
  NamedLine(const FilePath& path, std::string jisText, MemoryBudget& budget)
      : path_(path), jisText_(std::move(jisText)), budget_(budget) {
    // The font is opened before anything else is read; it stays open until the pieces are placed.
    font_.emplace(path_);
    whole_ = ScanNamedGlyphs(*font_, jisText_, budget_);
  }

  std::size_t characters() const override { return whole_.glyphOfCharacter.size(); }
  bool HasGlyph(std::size_t i) const override { return !GlyphOf(i).rows.empty(); }
  bool FirstCharacterDecidesRows() const override { return true; }

  std::vector<RowShare> RowShares(std::size_t i) const override {
    // Rows are joined side by side, so a piece's row is exactly its characters' shares.
    std::vector<RowShare> shares;
    for (const JoinedRow& row : GlyphOf(i).rows) {
      RowShare share;
      share.pixels = row.KeptPixels();
      for (std::size_t column = 0; column < share.pixels; ++column) share.ink += row.Ink(column);
      share.inkInside = share.ink;
      shares.push_back(share);
    }
    return shares;
  }

  Placement Place(const CharacterRange& piece, MemoryBudget& budget) override {
    JoinedPlacement placement;
    placement.firstCharacter = static_cast<std::uint32_t>(piece.first);
    if (!whole_.orderSensitive || piece.count == whole_.glyphOfCharacter.size()) {
      // One scan serves every piece: each glyph was drawn from its own block alone.
      placement.glyphs = whole_.glyphs;
      placement.glyphOf.assign(whole_.glyphOfCharacter.begin() + static_cast<std::ptrdiff_t>(piece.first),
                               whole_.glyphOfCharacter.begin() + static_cast<std::ptrdiff_t>(piece.first + piece.count));
      return placement;
    }
    // A font whose glyphs depend on which others are wanted: each piece is scanned on its
    // own, as drawing it alone would (the text is converted text: two bytes a character). The
    // file is closed first, since it is opened without sharing.
    font_.reset();
    FontFile again(path_);
    const std::string_view text = std::string_view(jisText_).substr(2 * piece.first, 2 * piece.count);
    NamedGlyphs scan = ScanNamedGlyphs(again, text, budget);
    placement.glyphs = std::move(scan.glyphs);
    placement.glyphOf = std::move(scan.glyphOfCharacter);
    return placement;
  }

 private:
  const JoinedGlyph& GlyphOf(std::size_t i) const { return (*whole_.glyphs)[whole_.glyphOfCharacter[i]]; }

  const FilePath& path_;
  std::string jisText_;
  MemoryBudget& budget_;
  std::optional<FontFile> font_;
  NamedGlyphs whole_;
};

}  // namespace

long long TrimCells(long long width) {
  if (width < 8) return 8 - width;
  const long long rest = width % 8;
  return rest == 0 ? 0 : 8 - rest;
}

NamedGlyphs ScanNamedGlyphs(ByteSource& font, std::string_view jisText, MemoryBudget& budget) {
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
  text.glyphs = std::make_shared<std::vector<JoinedGlyph>>(glyphCount);
  RowKeeper keeper(*text.glyphs, budget);
  BdfGlyphScanner scanner(names, glyphCount, keeper);
  LineReader reader(font, LineReader::kDefaultBlockSize, &budget);
  std::string_view line;
  while (scanner.WantsEveryLine() ? reader.Next(line) : reader.NextContaining("STARTCHAR ", line)) {
    if (!scanner.Feed(line)) break;
  }
  text.orderSensitive = scanner.orderSensitive();
  return text;
}

std::unique_ptr<GlyphLine> NamedSource::Read(std::string_view text, MemoryBudget& budget) {
  std::string jisText(text);  // the caller's text stays as typed
  ShiftJisToJis(jisText);
  return std::make_unique<NamedLine>(path_, std::move(jisText), budget);
}

}  // namespace tilemo
