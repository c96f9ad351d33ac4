/*
 * Joins the engine's scan, writer and source classes into ready-made drawing calls. Named glyphs
 * are scanned within a budget, checked for gaps, then sized and written through one writer; text
 * by encoding instead has its fonts wrapped in a source and goes to DrawArt.
 */
#include "engine_draw.h"

#include <cstdint>
#include <memory>

#include "files/font_file.h"
#include "sources/by_encoding/source_by_encoding.h"
#include "sources/by_name/named_source.h"
#include "writers/joined_cell_writer.h"
#include "writers/sink_writer.h"

namespace tilemo::testing {

RenderResult RenderNamedFrom(ByteSource& font, std::string_view jisText, std::string_view foreground,
                             std::string_view background, MemoryBudget& budget, ArtSink& sink,
                             std::string_view lineEnd) {
  const NamedGlyphs glyphs = ScanNamedGlyphs(font, jisText, budget);
  const std::vector<std::uint32_t>& characters = glyphs.glyphOfCharacter;
  RenderResult result;
  // The first character's glyph decides the rows: without it there is nothing to draw.
  if (characters.empty() || (*glyphs.glyphs)[characters[0]].rows.empty()) {
    result.characterMissing = true;
    return result;
  }
  // Starts at 1 because the first character was checked above. Positions are kept, not glyph
  // indexes, so a missing character that occurs twice is listed twice.
  for (std::size_t i = 1; i < characters.size(); ++i) {
    if ((*glyphs.glyphs)[characters[i]].rows.empty()) result.leftOut.push_back(i);
  }
  JoinedPlacement placement;
  placement.glyphs = glyphs.glyphs;
  placement.glyphOf = characters;
  JoinedCellWriter writer(foreground, background, budget);
  sink.Expect(writer.Bytes(placement, lineEnd));
  SinkWriter out(sink);
  writer.Write(placement, lineEnd, out);
  out.Flush();
  return result;
}

ConversionOutcome DrawFromFiles(std::string_view text, const std::vector<std::string>& fontPaths,
                                std::string_view foreground, std::string_view background,
                                const ArtLayout& layout, ArtSink& sink) {
  // Owns the files while fonts holds raw pointers to them. Each file sits behind a unique_ptr, so
  // its address survives the vector growing, and this declaration precedes source, so the files
  // are destroyed after it.
  std::vector<std::unique_ptr<FontFile>> files;
  std::vector<FontInput> fonts;
  for (const std::string& path : fontPaths) {
    files.push_back(std::make_unique<FontFile>(FilePath(path)));
    fonts.push_back({files.back().get(), path});
  }
  SourceByEncoding source(std::move(fonts));
  return DrawArt({text, foreground, background, TextForm::kUtf8, &source}, layout, sink);
}

ArtLayout OnePiece(std::string_view lineEnd) {
  ArtLayout layout;
  layout.lineEnd = lineEnd;
  return layout;
}

}  // namespace tilemo::testing
