// The font scanner and the assembly with arbitrary font bytes, text and cells, held to a plain
// step-by-step reading of the same rules: any difference is a corrupted result. The input is
// [fg length][fg][bg length][bg][text length][text][read chunk][font bytes...].
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine_draw.h"
#include "files/font_file_error.h"
#include "input_split.h"
#include "plain_render.h"

namespace {

// Keeps the art, claimed from the render's own budget, and checks that it gets what it was
// told to expect.
class BudgetedSink : public tilemo::ArtSink {
 public:
  explicit BudgetedSink(tilemo::MemoryBudget& budget) : budget_(budget) {}
  void Expect(std::size_t totalBytes) override {
    budget_.Claim(totalBytes);
    expected = totalBytes;
    text.reserve(totalBytes);
  }
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
  std::size_t expected = 0;

 private:
  tilemo::MemoryBudget& budget_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tilemo::fuzz::InputSplit input(data, size);
  const std::string foreground = input.Piece(40);
  const std::string background = input.Piece(40);
  const std::string jisText = input.Piece(200);  // any bytes: keys are made from whatever comes
  const std::size_t chunk = input.Byte() % 17;   // 0: whole reads; else lines split anywhere
  const std::string fontBytes = input.Rest();
  tilemo::StringByteSource font(fontBytes, chunk);
  // Small enough that an art too big ends in bad_alloc rather than in the fuzzer's RSS limit.
  tilemo::MemoryBudget budget(64u << 20);
  try {
    BudgetedSink sink(budget);
    const tilemo::testing::RenderResult result = tilemo::testing::RenderNamedFrom(
        font, jisText, foreground, background, budget, sink);
    const std::string& art = sink.text;
    if (result.characterMissing) {
      if (!art.empty() || !result.leftOut.empty()) std::abort();
    } else {
      // Art always ends with a line break, is as long as announced, and nothing the first
      // character shows is left out.
      if (art.size() < 2 || art.compare(art.size() - 2, 2, "\r\n") != 0) std::abort();
      if (art.size() != sink.expected) std::abort();
      for (const std::size_t i : result.leftOut) {
        if (i == 0 || i >= jisText.size()) std::abort();
      }
    }
    const tilemo::reference::PlainResult plain =
        tilemo::reference::PlainRender(fontBytes, jisText, foreground, background);
    if (plain.characterMissing != result.characterMissing || plain.art != art ||
        plain.leftOut != result.leftOut) {
      std::fprintf(stderr, "engine and plain reading differ: missing %d/%d, art %zu/%zu bytes\n",
                   result.characterMissing, plain.characterMissing, art.size(), plain.art.size());
      std::abort();
    }
  } catch (const std::bad_alloc&) {
    // The art or a row would pass the budget: the engine's out-of-memory report.
  }
  return 0;
}
