// The encoded path's font readers (BDF, PCF, gzip) and the metric layout with arbitrary font
// bytes. The input is [count][count codes, two bytes each][font bytes...]; the readers must end
// in a result that keeps their promises or in FontFormatError, never in a crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>

#include "files/font_format_error.h"
#include "raster/metric_rows.h"
#include "writers/cell_writer.h"
#include "writers/sink_writer.h"
#include "fonts/bitmap_font.h"
#include "fonts/font_limits.h"
#include "input_split.h"

namespace {

// Counts what the layout writes, so a huge art costs no memory.
struct CountingSink : tilemo::ArtSink {
  void Expect(std::size_t total) override { expected = total; }
  void Write(std::string_view bytes) override { written += bytes.size(); }
  std::size_t expected = 0;
  std::size_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tilemo::fuzz::InputSplit input(data, size);
  std::set<std::uint32_t> wanted;
  for (int count = input.Byte() % 8; count > 0; --count) wanted.insert(input.Byte() << 8 | input.Byte());
  const std::vector<std::uint32_t> codes(wanted.begin(), wanted.end());
  tilemo::StringByteSource font(input.Rest());
  tilemo::MemoryBudget budget(64u << 20);
  try {
    const tilemo::FontHeader header = tilemo::ReadFontHeader(font, "fuzz", budget);
    const tilemo::BitmapFont read =
        tilemo::ReadBitmapFont(font, "fuzz", [&](const tilemo::FontHeader&) { return codes; }, budget);
    if (read.header.ascent != header.ascent || read.header.charsetRegistry != header.charsetRegistry) std::abort();
    tilemo::MetricPlacement line;
    line.ascent = read.header.ascent;
    line.descent = read.header.descent;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < read.glyphs.size(); ++i) {
      const tilemo::FoundGlyph& found = read.glyphs[i];
      // Ascending, asked for, within the limits, with a bitmap of the size the metrics say.
      if ((i > 0 && found.code <= previous) || wanted.count(found.code) == 0) std::abort();
      const tilemo::BitmapGlyph& glyph = found.glyph;
      if (glyph.width < 0 || glyph.height < 0 || glyph.width > tilemo::font_limits::kMaxGlyphSide ||
          glyph.height > tilemo::font_limits::kMaxGlyphSide) {
        std::abort();
      }
      if (glyph.bitmap.size() != static_cast<std::size_t>((glyph.width + 7) / 8) * static_cast<std::size_t>(glyph.height)) {
        std::abort();
      }
      previous = found.code;
      line.Add(glyph, static_cast<std::uint32_t>(i));
    }
    CountingSink sink;
    const tilemo::MetricRows rows(std::move(line));
    tilemo::CellWriter writer("#", ".");
    sink.Expect(writer.Bytes(rows, "\n"));
    tilemo::SinkWriter out(sink);
    writer.Write(rows, "\n", out);
    out.Flush();
    if (sink.written != sink.expected) std::abort();
  } catch (const tilemo::FontFormatError&) {
    // A malformed font, reported by name.
  } catch (const std::bad_alloc&) {
    // Past the budget.
  }
  return 0;
}
