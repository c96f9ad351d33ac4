// Times the encoded path (glyphs found by their encoding, laid out by the fonts' metrics)
// against the named path, and draws once for the whole-process and memory figures.
//
//   encoded_bench [--font-dir DIR] [--pcf FILE]  print the table rows of the in-process cases
//   encoded_bench --draw FONT TEXT [N]           draw TEXT repeated N times (default 1) once,
//                                                the art counted, not kept
//
// Figures are medians of processor time; ratios are taken between figures of the same run.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "engine_draw.h"
#include "processor_time.h"
#include "sources/by_name/named_source.h"
#include "text/cp932.h"

namespace tilemo::bench {
namespace {

// More runs than the render benchmark's default: one word's render is short.
double WordMedianSeconds(const std::function<void()>& work) { return MedianSeconds(work, 15, 0.5, 2000); }

// Counts the art's bytes; the art itself is dropped.
struct CountingSink : ArtSink {
  void Write(std::string_view bytes) override { written += bytes.size(); }
  std::size_t written = 0;
};

const char kWord[] = "日本語";

int Draw(const std::string& font, const std::string& text, long repeat) {
  std::string line;
  for (long i = 0; i < repeat; ++i) line += text;
  CountingSink sink;
  const ConversionOutcome outcome = testing::DrawFromFiles(line, {font}, "■", "□", testing::OnePiece("\n"), sink);
  return outcome.artWritten() ? 0 : 1;
}

void Row(const std::string& what, double seconds, const std::string& ratio) {
  std::printf("| %s | %.3f ms | | %s |\n", what.c_str(), seconds * 1e3, ratio.c_str());
}

int Compare(const std::string& fontDir, const std::string& pcf) {
  const std::string bdf = fontDir + "/jiskan24.bdf";
  const std::string sjis = Utf8ToCp932(kWord, "?").bytes;
  const ArtLayout layout = testing::OnePiece("\r\n");
  auto named = [&] {
    StringSink sink;
    NamedSource source(bdf);
    if (!DrawArt({sjis, "\x81\xa1", "\x81\xa0", TextForm::kShiftJisFullWidth, &source}, layout, sink).artWritten()) {
      std::abort();
    }
  };
  auto encodedWork = [&](const std::string& font) {
    return [&, font] {
      StringSink sink;
      if (!testing::DrawFromFiles(kWord, {font}, "\x81\xa1", "\x81\xa0", layout, sink).artWritten()) std::abort();
    };
  };
  auto encoded = [&](const std::string& font) { return WordMedianSeconds(encodedWork(font)); };
  // The two paths on the same font take turns, so that the ratio is of times taken side by side.
  const std::vector<double> sideBySide = InterleavedMedianSeconds({named, encodedWork(bdf)}, 30, 1.0, 4000);
  const double namedSeconds = sideBySide[0];
  const double byEncoding = sideBySide[1];
  char ratio[64];
  Row(std::string("7 named path (--sjis): ") + kWord + ", jiskan24.bdf", namedSeconds, "");
  std::snprintf(ratio, sizeof ratio, "%.2f× the named path (target ≤ 1.1×)", byEncoding / namedSeconds);
  Row(std::string("7 encoded path: ") + kWord + ", jiskan24.bdf", byEncoding, ratio);
  Row(std::string("7 encoded path: ") + kWord + ", jiskan24.pcf.gz", encoded("/usr/share/fonts/X11/misc/jiskan24.pcf.gz"), "");
  if (!pcf.empty()) Row(std::string("7 encoded path: ") + kWord + ", jiskan24.pcf", encoded(pcf), "");
  return 0;
}

}  // namespace
}  // namespace tilemo::bench

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--draw") {
    return tilemo::bench::Draw(args[1], args[2], args.size() >= 4 ? std::atol(args[3].c_str()) : 1);
  }
  std::string fontDir = "font";
  std::string pcf;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--font-dir") fontDir = args[i + 1];
    if (args[i] == "--pcf") pcf = args[i + 1];
  }
  return tilemo::bench::Compare(fontDir, pcf);
}
