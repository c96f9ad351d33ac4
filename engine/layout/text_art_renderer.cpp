#include "layout/text_art_renderer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "cells/cell_rows.h"
#include "fonts/bdf_glyph_scanner.h"
#include "fonts/font_file.h"
#include "fonts/glyph_name_index.h"
#include "fonts/line_reader.h"
#include "layout/row_layout.h"
#include "layout/sink_writer.h"
#include "text/shift_jis.h"

namespace tilemo {

namespace {

// A text's glyphs as read from the font.
struct ScannedText {
  std::vector<std::uint32_t> glyphOfCharacter;  // numbered in order of first occurrence
  // One slot of drawn rows per distinct character: a repeated character is read once, into
  // the slot of its first occurrence, and shown at every place.
  std::vector<std::string> rows;
  bool orderSensitive = false;  // see BdfGlyphScanner::orderSensitive
};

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

ScannedText ScanText(ByteSource& font, std::string_view jisText, const std::string& background,
                     const CellPatternTable& table, MemoryBudget& budget) {
  // A text too long for memory is refused before any of its bookkeeping is made.
  const std::size_t characters = jisText.size() / 2 + 1;
  if (characters > SIZE_MAX / kBytesPerCharacter) throw std::bad_alloc();
  budget.Claim(characters * kBytesPerCharacter);

  ScannedText text;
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
  SlotDrawer drawer(text.rows, table, background.size(), budget);
  BdfGlyphScanner scanner(names, glyphCount, drawer);
  LineReader reader(font, LineReader::kDefaultBlockSize, &budget);
  std::string_view line;
  while (scanner.WantsEveryLine() ? reader.Next(line) : reader.NextContaining("STARTCHAR ", line)) {
    if (!scanner.Feed(line)) break;
  }
  text.orderSensitive = scanner.orderSensitive();
  return text;
}

// One piece of a text: its characters' glyph numbers and the layout they come from.
struct Piece {
  const RowLayout* layout;
  const std::uint32_t* characters;
  std::size_t count;
  std::size_t firstIndex;  // of its first character in the whole text
};

// Checks every piece, then writes them all: the missing-character outcome when any piece's
// first character has no rows, else the art of each piece, separated.
RenderResult WritePieces(const std::vector<Piece>& pieces, ArtSink& sink, const ArtFormat& format) {
  RenderResult result;
  for (const Piece& piece : pieces) {
    if (piece.count == 0 || !piece.layout->HasRows(piece.characters[0])) {
      result.characterMissing = true;
      result.leftOut.clear();
      return result;
    }
    for (std::size_t i = 1; i < piece.count; ++i) {
      if (!piece.layout->HasRows(piece.characters[i])) result.leftOut.push_back(piece.firstIndex + i);
    }
  }
  // The size is known before anything is written, so a sink that keeps the art can claim it
  // at once, and an art too big for memory is refused before the first byte.
  std::size_t total = 0;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const std::size_t size = pieces[p].layout->ArtSize(pieces[p].characters, pieces[p].count, format.lineEnd) +
                             (p > 0 ? format.pieceSeparator.size() : 0);
    if (size > SIZE_MAX - total) throw std::bad_alloc();
    total += size;
  }
  sink.Expect(total);
  SinkWriter out(sink);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (p > 0) out.Append(format.pieceSeparator);
    pieces[p].layout->Write(pieces[p].characters, pieces[p].count, format.lineEnd, out);
  }
  out.Flush();
  return result;
}

}  // namespace

RenderResult RenderTextArtFrom(ByteSource& font, const std::string& jisText,
                               const std::string& background, const CellPatternTable& table,
                               MemoryBudget& budget, ArtSink& sink, std::string_view lineEnd) {
  const ScannedText text = ScanText(font, jisText, background, table, budget);
  const RowLayout layout(text.rows);
  ArtFormat format;
  format.lineEnd = lineEnd;
  return WritePieces({{&layout, text.glyphOfCharacter.data(), text.glyphOfCharacter.size(), 0}}, sink, format);
}

RenderResult RenderTextArt(const std::string& jisText, const std::string& /*foreground*/,
                           const std::string& background, const FilePath& fontPath,
                           const CellPatternTable& table, ArtSink& sink, const ArtFormat& format) {
  // The font is opened before anything else happens; it stays open until the art is written.
  std::optional<FontFile> font;
  font.emplace(fontPath);
  MemoryBudget budget;
  const ScannedText whole = ScanText(*font, jisText, background, table, budget);
  const std::size_t characters = whole.glyphOfCharacter.size();
  const RowLayout wholeLayout(whole.rows);
  // Where each piece starts: every pieceCharacters characters, or where the caller says.
  std::vector<std::size_t> starts;
  if (format.choosePieces && characters > 0) {
    starts = format.choosePieces(characters, [&](std::size_t i) {
      return wholeLayout.FirstLine(whole.glyphOfCharacter[i]);
    });
  } else {
    const std::size_t perPiece = format.pieceCharacters == 0 ? std::max<std::size_t>(characters, 1)
                                                             : format.pieceCharacters;
    for (std::size_t first = 0; first < characters; first += perPiece) starts.push_back(first);
  }
  if (starts.empty()) starts.push_back(0);
  auto countOf = [&](std::size_t p) {
    return (p + 1 < starts.size() ? starts[p + 1] : characters) - starts[p];
  };
  if (starts.size() == 1 || !whole.orderSensitive) {
    // One scan serves every piece: each glyph was drawn from its own block alone.
    std::vector<Piece> pieces;
    for (std::size_t p = 0; p < starts.size(); ++p) {
      pieces.push_back({&wholeLayout, whole.glyphOfCharacter.data() + starts[p], countOf(p), starts[p]});
    }
    return WritePieces(pieces, sink, format);
  }
  // A font whose glyphs depend on which others are wanted: each piece is scanned on its own,
  // as rendering it alone would (the text is converted text: two bytes a character). The file
  // is closed first, since it is opened without sharing.
  font.reset();
  std::vector<ScannedText> scans;
  std::vector<RowLayout> layouts;
  scans.reserve(starts.size());
  layouts.reserve(starts.size());
  std::vector<Piece> pieces;
  for (std::size_t p = 0; p < starts.size(); ++p) {
    FontFile again(fontPath);
    const std::string_view piece = std::string_view(jisText).substr(2 * starts[p], 2 * countOf(p));
    scans.push_back(ScanText(again, piece, background, table, budget));
    layouts.emplace_back(scans.back().rows);
    pieces.push_back({&layouts.back(), scans.back().glyphOfCharacter.data(), countOf(p), starts[p]});
  }
  return WritePieces(pieces, sink, format);
}

}  // namespace tilemo
