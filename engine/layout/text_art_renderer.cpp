#include "layout/text_art_renderer.h"

#include <cstdint>
#include <new>

#include "cells/cell_rows.h"
#include "fonts/bdf_glyph_scanner.h"
#include "fonts/font_file.h"
#include "fonts/glyph_name_index.h"
#include "fonts/line_reader.h"
#include "layout/row_layout.h"
#include "text/shift_jis.h"

namespace tilemo {

namespace {

// The characters of a text as glyph numbers, numbered in order of first occurrence.
struct TextGlyphs {
  std::vector<std::uint32_t> glyphOfCharacter;
  std::size_t glyphCount = 0;
};

// Each character's glyph number, from its glyph key.
TextGlyphs NumberTheCharacters(std::string_view jisText, GlyphNameIndex& names) {
  TextGlyphs text;
  text.glyphOfCharacter.reserve(jisText.size() / 2);
  ForEachGlyphKeyValue(jisText, [&](unsigned value) {
    const std::uint32_t glyph =
        names.FindOrAdd(static_cast<int>(value), static_cast<std::uint32_t>(text.glyphCount));
    if (glyph == text.glyphCount) ++text.glyphCount;
    text.glyphOfCharacter.push_back(glyph);
  });
  return text;
}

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

// What one character costs whatever the font holds: its glyph number, its place in the list
// of shown characters, and its share of the name index, the slots and the piece lists.
constexpr std::size_t kBytesPerCharacter =
    2 * sizeof(std::uint32_t) + 2 * 8 + sizeof(std::string) + sizeof(std::vector<int>) + sizeof(std::size_t);

}  // namespace

RenderResult RenderTextArtFrom(ByteSource& font, const std::string& jisText,
                               const std::string& background, const CellPatternTable& table,
                               MemoryBudget& budget, ArtSink& sink, std::string_view lineEnd) {
  // A text too long for memory is refused before any of its bookkeeping is made.
  const std::size_t characters = jisText.size() / 2 + 1;
  if (characters > SIZE_MAX / kBytesPerCharacter) throw std::bad_alloc();
  budget.Claim(characters * kBytesPerCharacter);

  GlyphNameIndex names(jisText.size() / 2);
  const TextGlyphs text = NumberTheCharacters(jisText, names);
  // One slot of drawn rows per distinct character: a repeated character is read once, into the
  // slot of its first occurrence, and shown at every place.
  std::vector<std::string> rows(text.glyphCount);
  {
    SlotDrawer drawer(rows, table, background.size(), budget);
    BdfGlyphScanner scanner(names, text.glyphCount, drawer);
    LineReader reader(font, LineReader::kDefaultBlockSize, &budget);
    std::string_view line;
    while (scanner.WantsEveryLine() ? reader.Next(line) : reader.NextContaining("STARTCHAR ", line)) {
      if (!scanner.Feed(line)) break;
    }
  }
  RenderResult result;
  if (text.glyphOfCharacter.empty() || rows[text.glyphOfCharacter[0]].empty()) {
    result.characterMissing = true;
    return result;
  }
  for (std::size_t j = 1; j < text.glyphOfCharacter.size(); ++j) {
    if (rows[text.glyphOfCharacter[j]].empty()) result.leftOut.push_back(j);
  }
  WriteTextArt(rows, text.glyphOfCharacter, lineEnd, sink);
  return result;
}

RenderResult RenderTextArt(const std::string& jisText, const std::string& /*foreground*/,
                           const std::string& background, const std::string& fontPath,
                           const CellPatternTable& table, ArtSink& sink, std::string_view lineEnd) {
  // The font is opened before anything else happens; it stays open until the art is written.
  FontFile font(fontPath);
  MemoryBudget budget;
  return RenderTextArtFrom(font, jisText, background, table, budget, sink, lineEnd);
}

}  // namespace tilemo
