#include "engine_draw.h"

#include <cstdint>
#include <memory>

#include "core/sink_writer.h"
#include "files/font_file.h"
#include "layout/row_layout.h"
#include "sources/by_encoding/source_by_encoding.h"
#include "sources/by_name/named_source.h"

namespace tilemo::testing {

RenderResult RenderNamedFrom(ByteSource& font, std::string_view jisText, std::string_view background,
                             const CellPatternTable& table, MemoryBudget& budget, ArtSink& sink,
                             std::string_view lineEnd) {
  const NamedGlyphs glyphs = ScanNamedGlyphs(font, jisText, background.size(), table, budget);
  const RowLayout layout(glyphs.rows);
  const std::vector<std::uint32_t>& characters = glyphs.glyphOfCharacter;
  RenderResult result;
  // The first character's glyph decides the rows: without it there is nothing to draw.
  if (characters.empty() || !layout.HasRows(characters[0])) {
    result.characterMissing = true;
    return result;
  }
  for (std::size_t i = 1; i < characters.size(); ++i) {
    if (!layout.HasRows(characters[i])) result.leftOut.push_back(i);
  }
  sink.Expect(layout.ArtSize(characters.data(), characters.size(), lineEnd));
  SinkWriter out(sink);
  layout.Write(characters.data(), characters.size(), lineEnd, out);
  out.Flush();
  return result;
}

ConversionOutcome DrawFromFiles(std::string_view text, const std::vector<std::string>& fontPaths,
                                std::string_view foreground, std::string_view background,
                                const ArtLayout& layout, ArtSink& sink) {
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
