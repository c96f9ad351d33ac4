/*
 * Draws a line of UTF-8 text as rows of art, taking each character's glyph from the first font
 * that supplies one. Text is decoded to code points, the fonts are read in turn for the characters
 * still lacking a glyph, and the result is cut into pieces that are written to the sink one by
 * one. The overloads that take paths open the files and supply the budget, and those that take
 * only a line end wrap it in an ArtFormat; all end in the first function.
 */
#include "layout/encoded_art.h"

#include <algorithm>
#include <map>
#include <memory>

#include "fonts/encoded_font.h"
#include "fonts/font_file.h"
#include "fonts/font_format_error.h"
#include "layout/metric_layout.h"
#include "text/font_charset.h"
#include "text/utf8.h"

namespace tilemo {

// Positions in the decoded text index glyphs, leftOut and starts alike, so a character without a
// glyph keeps its slot and is only skipped when a piece is filled.
EncodedArtOutcome DrawByEncodingFrom(std::string_view utf8Line, const std::vector<FontInput>& fonts,
                                     std::string_view foreground, std::string_view background,
                                     const ArtFormat& format, ArtSink& sink, MemoryBudget& budget) {
  std::vector<char32_t> characters;
  for (std::size_t pos = 0; pos < utf8Line.size();) characters.push_back(NextUtf8(utf8Line, pos));
  budget.Claim(characters.size() * (sizeof(char32_t) + sizeof(PlacedGlyph)));

  // Each distinct character once, with the glyph found for it.
  std::map<char32_t, const EncodedGlyph*> glyphOf;
  // A null glyph means still wanted. kNoCharacter gets no entry, so no font is asked for it and it
  // ends up in leftOut.
  for (const char32_t c : characters) {
    if (c != kNoCharacter) glyphOf.emplace(c, nullptr);
  }
  std::vector<EncodedFont> read;
  // glyphOf keeps pointers to glyphs held by these fonts, so the vector must not relocate them as
  // it grows, and it must outlive the drawing.
  read.reserve(fonts.size());
  int ascent = 0;   // the line's: the tallest among the fonts
  int descent = 0;
  for (const FontInput& input : fonts) {
    std::multimap<std::uint32_t, char32_t> characterOfCode;  // two may share one (～ and 〜)
    // Picks the codes to read once the header has told the character set. Characters an earlier
    // font supplied are skipped, which gives the fonts their order of preference.
    auto wanted = [&](const FontHeader& header) {
      const auto set = CharsetOfFont(header.charsetRegistry, header.charsetEncoding);
      if (!set) {
        throw FontFormatError(input.path, "the character set " +
                                              CharsetName(header.charsetRegistry, header.charsetEncoding) +
                                              " is none of " + kCharsetsRead);
      }
      std::vector<std::uint32_t> codes;
      for (const auto& [character, glyph] : glyphOf) {
        if (glyph != nullptr) continue;
        if (const auto code = CodeInCharset(*set, character)) {
          characterOfCode.emplace(*code, character);
          codes.push_back(*code);
        }
      }
      // Two characters sharing a code would ask for it twice: 5, 9, 5 becomes 5, 9.
      std::sort(codes.begin(), codes.end());
      codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
      return codes;
    };
    read.push_back(ReadEncodedFont(*input.file, input.path, wanted, budget));
    const EncodedFont& font = read.back();
    // A font counts here even if it supplies no glyph: fonts of 14 and 2, and 12 and 4, give a
    // line of 14 + 4 = 18 rows.
    ascent = std::max(ascent, font.header.ascent);
    descent = std::max(descent, font.header.descent);
    for (const FoundGlyph& found : font.glyphs) {
      // Every character that shares the code gets the same glyph.
      const auto [first, last] = characterOfCode.equal_range(found.code);
      for (auto at = first; at != last; ++at) glyphOf[at->second] = &found.glyph;
    }
  }

  EncodedArtOutcome outcome;
  std::vector<const EncodedGlyph*> glyphs(characters.size(), nullptr);  // nullptr: left out
  bool anyGlyph = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto at = glyphOf.find(characters[i]);
    if (at == glyphOf.end() || at->second == nullptr) {
      outcome.leftOut.push_back(i);
    } else {
      glyphs[i] = at->second;
      anyGlyph = true;
    }
  }
  // Empty text also returns here, so the code below has at least one character.
  if (!anyGlyph) {
    outcome.leftOut.clear();
    return outcome;
  }

  // Where each piece starts: every pieceCharacters characters, or where the caller says from
  // each character's share of the first row.
  // The cells of each glyph's rows, shared by the shares and every piece.
  GlyphCells cells(ascent, std::max(0, ascent + descent), foreground, background);
  std::vector<std::size_t> starts;
  if (format.choosePieces) {
    // One buffer serves every call, so a returned view holds only until the next share is asked
    // for.
    std::string share;
    starts = format.choosePieces(characters.size(), [&](std::size_t i) -> std::string_view {
      share.clear();
      if (glyphs[i] == nullptr) return share;
      if (ascent + descent > 0 && cells.Contained(*glyphs[i])) {
        cells.AppendRow(*glyphs[i], cells.Remember(*glyphs[i]), 0, share);
        return share;
      }
      MetricLine alone;
      alone.ascent = ascent;
      alone.descent = descent;
      alone.Add(*glyphs[i]);
      AppendMetricRow(alone, 0, foreground, background, share);
      return share;
    });
  } else {
    // Ten characters in pieces of four start at 0, 4 and 8.
    const std::size_t perPiece = format.pieceCharacters == 0 ? characters.size() : format.pieceCharacters;
    for (std::size_t first = 0; first < characters.size(); first += perPiece) starts.push_back(first);
  }
  // A chooser may return nothing or start later; the inserted 0 keeps the leading characters in
  // the art.
  if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);

  bool written = false;
  for (std::size_t p = 0; p < starts.size(); ++p) {
    const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : characters.size();
    MetricLine piece;
    piece.ascent = ascent;
    piece.descent = descent;
    for (std::size_t i = starts[p]; i < end; ++i) {
      if (glyphs[i] != nullptr) piece.Add(*glyphs[i]);
    }
    // Skipping before the separator is written means an empty middle piece leaves one separator
    // between its neighbours, not two.
    if (piece.glyphs.empty()) continue;
    if (written) sink.Write(format.pieceSeparator);
    WriteMetricLine(piece, cells, format.lineEnd, sink);
    written = true;
  }
  outcome.artWritten = true;
  return outcome;
}

EncodedArtOutcome DrawByEncodingFrom(std::string_view utf8Line, const std::vector<FontInput>& fonts,
                                     std::string_view foreground, std::string_view background,
                                     std::string_view lineEnd, ArtSink& sink, MemoryBudget& budget) {
  ArtFormat format;
  format.lineEnd = lineEnd;
  return DrawByEncodingFrom(utf8Line, fonts, foreground, background, format, sink, budget);
}

EncodedArtOutcome DrawByEncoding(std::string_view utf8Line, const std::vector<std::string>& fontPaths,
                                 std::string_view foreground, std::string_view background,
                                 const ArtFormat& format, ArtSink& sink) {
  MemoryBudget budget;
  // Owns the open files, while fonts holds plain pointers to them; each file stays at its address
  // as this vector grows.
  std::vector<std::unique_ptr<FontFile>> files;
  std::vector<FontInput> fonts;
  for (const std::string& path : fontPaths) {
    files.push_back(std::make_unique<FontFile>(path));
    fonts.push_back({files.back().get(), path});
  }
  return DrawByEncodingFrom(utf8Line, fonts, foreground, background, format, sink, budget);
}

EncodedArtOutcome DrawByEncoding(std::string_view utf8Line, const std::vector<std::string>& fontPaths,
                                 std::string_view foreground, std::string_view background,
                                 std::string_view lineEnd, ArtSink& sink) {
  ArtFormat format;
  format.lineEnd = lineEnd;
  return DrawByEncoding(utf8Line, fontPaths, foreground, background, format, sink);
}

}  // namespace tilemo
