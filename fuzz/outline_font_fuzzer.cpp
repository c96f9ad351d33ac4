// Outline fonts through FreeType with arbitrary font bytes. The input is [size][face][grey]
// [text piece][font bytes...]: the font must load, render and lay out its glyphs, or end in
// FontFormatError (FreeType's words) or std::bad_alloc (past the budget, FreeType's own
// allocations included), never in a crash, a hang or a leak.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>

#include "files/font_format_error.h"
#include "input_split.h"
#include "raster/metric_rows.h"
#include "sources/outline/outline_face_info.h"
#include "sources/outline/outline_font.h"
#include "text/utf8.h"
#include "writers/cell_writer.h"
#include "writers/shade_writer.h"
#include "writers/sink_writer.h"

namespace {

// Counts what the layout writes, so a huge art costs no memory.
struct CountingSink : tilemo::ArtSink {
  void Expect(std::size_t total) override { expected = total; }
  void Write(std::string_view bytes) override { written += bytes.size(); }
  std::size_t expected = 0;
  std::size_t written = 0;
};

// The most cells laid out per input: a hostile font's metrics may ask for any number, and
// counting them all would only be slow.
constexpr std::int64_t kMostCells = 1 << 22;

void Check(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tilemo::fuzz::InputSplit input(data, size);
  const int pixelSize = input.Byte() % 96 + 1;
  const long face = input.Byte() % 4;
  const bool grey = input.Byte() & 1;
  const std::string text = input.Piece(24);
  std::set<char32_t> unique;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = tilemo::NextUtf8(text, at);
    if (c != tilemo::kNoCharacter) unique.insert(c);
  }
  const std::vector<char32_t> characters(unique.begin(), unique.end());
  tilemo::StringByteSource bytes(input.Rest());
  tilemo::MemoryBudget budget(64u << 20);
  try {
    if (tilemo::IsOutlineFont(bytes)) {
      const tilemo::OutlineFaceInfo info = tilemo::ReadOutlineFaceInfo(bytes, "fuzz", face, budget);
      Check(info.faces > face && info.glyphs >= 0);
    }
    tilemo::OutlineFont font({&bytes, "fuzz"}, face, pixelSize,
                             grey ? tilemo::OutlineRendering::kGrey : tilemo::OutlineRendering::kMonochrome);
    font.Load(characters, budget);
    font.Load(characters, budget);  // everything kept: nothing is loaded again
    tilemo::MetricPlacement line;
    line.ascent = std::max(0, font.ascent());
    line.descent = std::max(0, font.descent());
    for (const char32_t c : characters) {
      const tilemo::BitmapGlyph* glyph = font.Find(c);
      if (glyph == nullptr) continue;
      // A bitmap and a coverage of the size the metrics say.
      Check(glyph->width >= 0 && glyph->height >= 0);
      const std::size_t pixels = static_cast<std::size_t>(glyph->width) * static_cast<std::size_t>(glyph->height);
      Check(glyph->bitmap.size() == static_cast<std::size_t>((glyph->width + 7) / 8) * glyph->height);
      Check(glyph->coverage.empty() || glyph->coverage.size() == pixels);
      Check(grey || glyph->coverage.empty());
      line.Add(*glyph, 0);
    }
    const std::int64_t rows = static_cast<std::int64_t>(line.ascent) + line.descent;
    if (rows * std::max<std::int64_t>(line.pen, 1) > kMostCells) return 0;
    CountingSink sink;
    const tilemo::MetricRows drawn(std::move(line));
    tilemo::ShadeWriter shades({" ", ".", "::", "#"});
    tilemo::CellWriter cells("#", ".");
    tilemo::ArtWriter& writer = grey ? static_cast<tilemo::ArtWriter&>(shades) : cells;
    sink.Expect(writer.Bytes(drawn, "\n"));
    tilemo::SinkWriter out(sink);
    writer.Write(drawn, "\n", out);
    out.Flush();
    Check(sink.written == sink.expected);
  } catch (const tilemo::FontFormatError&) {
    // A font FreeType cannot read, reported by name.
  } catch (const std::bad_alloc&) {
    // Past the budget.
  }
  return 0;
}
