// Times drawing by glyph names on the real fonts, as a request draws (DrawArt with a
// NamedSource), and prints the figures as rows of one Markdown table.
//
//   tilemo_bench [--font-dir DIR] [--case 1|2|3]   run every case (or one), print the table rows
//   tilemo_bench --full-scan-once           one render of the last glyph of jiskan24 (for callgrind)
//   tilemo_bench --distinct-once N          one render of N different kanji (for callgrind)
//   tilemo_bench --prose-once N             one render of N characters of the prose (for callgrind)
//   tilemo_bench --text N                   N characters of the prose, code page 932, to stdout
//
// Every figure is the median processor time of several runs; ratios are taken between figures
// of the same run.
#include <iconv.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "files/font_file.h"
#include "files/line_reader.h"
#include "processor_time.h"
#include "prose.h"
#include "sources/by_name/named_source.h"

namespace tilemo::bench {
namespace {

std::string g_fontDir = "font";

std::string FontPath(const char* name) { return g_fontDir + "/" + name; }

std::string Cp932FromUtf8(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open");
    std::exit(2);
  }
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    std::perror("iconv");
    std::exit(2);
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// The first `count` characters of the prose repeated, in code page 932.
std::string ProseText(std::size_t count) {
  static const std::string prose = Cp932FromUtf8(kProse);
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) text.append(prose, (2 * i) % prose.size(), 2);
  return text;
}

// The code page 932 pair of a JIS X 0208 code (row byte × 256 + cell byte).
void AppendShiftJis(unsigned code, std::string& text) {
  const unsigned row = code >> 8;
  const unsigned cell = code & 0xFF;
  unsigned lead = ((row + 1) >> 1) + 0x70;
  if (lead > 0x9F) lead += 0x40;
  // Odd rows take the lower half of the trail bytes (skipping 0x7F), even rows the upper.
  const unsigned trail = row % 2 == 1 ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
  text.push_back(static_cast<char>(lead));
  text.push_back(static_cast<char>(trail));
}

// 2,000 different kanji of the first level, in a scrambled but fixed order, in code page 932.
std::string DistinctText(std::size_t count) {
  std::vector<unsigned> codes;
  for (unsigned row = 0x30; row <= 0x4F && codes.size() < count; ++row) {
    for (unsigned cell = 0x21; cell <= 0x7E && codes.size() < count; ++cell) {
      if (row == 0x4F && cell > 0x53) break;  // the first level ends at 4F53
      codes.push_back(row << 8 | cell);
    }
  }
  unsigned state = 12345;
  for (std::size_t i = codes.size(); i > 1; --i) {
    state = state * 1103515245u + 12345u;
    std::swap(codes[i - 1], codes[(state >> 8) % i]);
  }
  std::string text;
  for (const unsigned code : codes) AppendShiftJis(code, text);
  return text;
}

const std::string kInk = "\x81\xa1";    // ■
const std::string kBlank = "\x81\xa0";  // □

// Takes the art as a stream would and keeps only its size.
class CountingSink : public ArtSink {
 public:
  void Write(std::string_view bytes) override { size += bytes.size(); }
  std::size_t size = 0;
};

// Draws code page 932 text as the request does: one piece, CR LF line ends.
std::size_t Render(const std::string& text, const char* font, const std::string& fg = kInk,
                   const std::string& bg = kBlank) {
  NamedSource source(FontPath(font));
  ArtLayout layout;
  layout.lineEnd = "\r\n";
  CountingSink sink;
  const ConversionOutcome outcome = DrawArt({text, fg, bg, TextForm::kShiftJisFullWidth, &source}, layout, sink);
  if (!outcome.artWritten()) {
    std::fprintf(stderr, "missing character in %s\n", font);
    std::exit(2);
  }
  return sink.size;
}

// The floor of a full scan: the same file read with the same calls into a buffer of the same
// size, every line end found, nothing else.
std::size_t FindLineEnds(const char* font) {
  FontFile file(FontPath(font));
  std::vector<char> buffer(LineReader::kDefaultBlockSize);
  std::size_t lines = 0;
  for (;;) {
    const std::size_t got = file.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    const char* at = buffer.data();
    const char* end = at + got;
    while (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(lf) + 1;
    }
  }
  return lines;
}

std::string Ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  return text;
}
std::string Ns(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
  return text;
}
std::string Ratio(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f×", value);
  return text;
}

void Row(const std::string& what, const std::string& median, const std::string& unit,
         const std::string& note) {
  std::printf("| %s | %s | %s | %s |\n", what.c_str(), median.c_str(), unit.c_str(), note.c_str());
  std::fflush(stdout);
}

const std::string kLastGlyphOfJiskan24 = "\xea\xa2";  // 瑤, STARTCHAR 7424, the font's last block

void FullScan() {
  const char* font = "jiskan24.bdf";
  FILE* file = std::fopen(FontPath(font).c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const double bytes = static_cast<double>(std::ftell(file));
  std::fclose(file);
  std::size_t sink = 0;
  const double scan = MedianSeconds([&] { sink += Render(kLastGlyphOfJiskan24, font); }, 21);
  const double floor = MedianSeconds([&] { sink += FindLineEnds(font); }, 21);
  Row("1 full scan: last glyph of jiskan24 (" + std::to_string(static_cast<long>(bytes)) + " bytes)",
      Ms(scan), Ns(scan / bytes) + "/font byte", Ratio(scan / floor) + " the floor (target ≤ 1.5×)");
  Row("1 floor: same reads, every line end found", Ms(floor), Ns(floor / bytes) + "/font byte", "");
  if (sink == 42) std::puts("");
}

void TextLength() {
  const char* font = "jiskan24.bdf";
  std::size_t sink = 0;
  const std::size_t sizes[] = {1, 100, 10000, 100000};
  std::vector<double> times;
  for (const std::size_t n : sizes) {
    const std::string text = ProseText(n);
    std::size_t art = 0;
    const double t = MedianSeconds([&] { art = Render(text, font); }, n >= 100000 ? 5 : 7);
    sink += art;
    times.push_back(t);
    std::string note = "art " + std::to_string(art) + " bytes";
    if (times.size() > 1) {
      const std::size_t k = times.size() - 1;
      const double added = (t - times[k - 1]) / static_cast<double>(n - sizes[k - 1]);
      note += "; each added character " + Ns(added);
    }
    Row("2 prose, " + std::to_string(n) + (n == 1 ? " character" : " characters"), Ms(t),
        Ns(t / static_cast<double>(n)) + "/character", note);
  }
  if (sink == 42) std::puts("");
}

void DistinctCharacters() {
  const char* font = "jiskan24.bdf";
  std::size_t sink = 0;
  // Per character the same for 500 and 2,000: nothing grows with the number of different keys.
  for (const std::size_t count : {500u, 2000u}) {
    const std::string distinct = DistinctText(count);
    std::size_t art = 0;
    const double t = MedianSeconds([&] { art = Render(distinct, font); });
    sink += art;
    Row("2 " + std::to_string(count) + " different kanji at once", Ms(t),
        Ns(t / static_cast<double>(count)) + "/character", "art " + std::to_string(art) + " bytes");
  }
  if (sink == 42) std::puts("");
}

void Cells() {
  const char* font = "jiskan24.bdf";
  const std::string text = ProseText(2000);
  struct CellCase {
    const char* what;
    std::string fg;
    std::string bg;
  };
  const CellCase cases[] = {
      {"default cells ■ □ (2 bytes)", kInk, kBlank},
      {"one-byte cells # .", "#", "."},
      {"20-byte cells", Cp932FromUtf8("■■■■■■■■■■"), Cp932FromUtf8("□□□□□□□□□□")},
  };
  for (const CellCase& c : cases) {
    std::size_t art = 0;
    const double t = MedianSeconds([&] { art = Render(text, font, c.fg, c.bg); });
    Row(std::string("3 2,000 characters, ") + c.what, Ms(t),
        Ns(t / static_cast<double>(art)) + "/output byte", "art " + std::to_string(art) + " bytes");
  }
}

}  // namespace
}  // namespace tilemo::bench

int main(int argc, char** argv) {
  using namespace tilemo::bench;
  // Every size keeps its memory in the heap between runs. Left to itself, the allocator maps
  // fresh pages for blocks above a moving threshold and hands them back on free, so only the
  // largest arts would pay this machine's page faults again on every run, which hides how the
  // engine's own work grows. What fresh pages cost shows in the whole-process figures.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--case" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--font-dir" && i + 1 < argc) {
      g_fontDir = argv[++i];
    } else if (arg == "--full-scan-once") {
      return Render(kLastGlyphOfJiskan24, "jiskan24.bdf") == 0;
    } else if (arg == "--prose-once" && i + 1 < argc) {
      return Render(ProseText(std::strtoul(argv[++i], nullptr, 10)), "jiskan24.bdf") == 0;
    } else if (arg == "--distinct-once" && i + 1 < argc) {
      return Render(DistinctText(std::strtoul(argv[++i], nullptr, 10)), "jiskan24.bdf") == 0;
    } else if (arg == "--text" && i + 1 < argc) {
      const std::string text = ProseText(std::strtoul(argv[++i], nullptr, 10));
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    } else {
      std::fprintf(stderr, "usage: %s [--font-dir DIR] [--case 1|2|3 | --full-scan-once | --prose-once N | --distinct-once N | --text N]\n", argv[0]);
      return 2;
    }
  }
  if (only.empty() || only == "1") FullScan();
  if (only.empty() || only == "2") TextLength();
  if (only.empty() || only == "2" || only == "2d") DistinctCharacters();
  if (only.empty() || only == "3") Cells();
  return 0;
}
