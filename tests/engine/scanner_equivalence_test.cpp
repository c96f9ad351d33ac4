// The renderer passes over most of a font without splitting it into lines and keeps one row
// string per distinct glyph. These tests hold it to a plain, line-by-line reading of the same
// steps on many generated fonts: any difference in the art, the missing-character outcome or
// the characters left out is a fault of the fast path.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_reader.h"
#include "plain_render.h"
#include "test_support.h"
#include "sources/by_name/named_source.h"

namespace tilemo {
namespace {

// ---- Generated fonts -----------------------------------------------------------------------

// Keys that texts ask for; fonts name these and others.
const char* const kKeys[] = {"2422", "2424", "214a", "3021", "7424", "2b2c"};

class FontMaker {
 public:
  explicit FontMaker(unsigned seed) : random_(seed) {}

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Text() {
    std::string jis;
    const int length = 1 + Pick(6);
    for (int i = 0; i < length; ++i) {
      const std::string key = kKeys[Pick(6)];
      jis += static_cast<char>(std::stoi(key.substr(0, 2), nullptr, 16));
      jis += static_cast<char>(std::stoi(key.substr(2, 2), nullptr, 16));
    }
    return jis;
  }

  std::string Font() {
    std::string font = "STARTFONT 2.1\nSIZE 16 75 75\nCOMMENT a glyph per line\n";
    const int blocks = Pick(12);
    for (int b = 0; b < blocks; ++b) font += Block();
    font += Chance(80) ? "ENDFONT\n" : "ENDFONT";
    if (Chance(10)) font.insert(static_cast<std::size_t>(Pick(static_cast<int>(font.size()))), "\x1a");
    if (Chance(30)) font = WithCrLf(font);
    return font;
  }

 private:
  std::string Name() {
    switch (Pick(8)) {
      case 0: return "2a2b";                                   // never wanted
      case 1: return std::string(kKeys[Pick(6)]) + "1";         // wanted key plus a digit
      case 2: return "214A";                                   // uppercase: no match
      case 3: return "X" + std::string(kKeys[Pick(6)]);        // prefixed
      default: return kKeys[Pick(6)];
    }
  }

  std::string Line(const std::string& text) {
    // Noise that must not change the outcome, or that the rules say does.
    switch (Pick(20)) {
      case 0: return "\x83" + text;      // a lead byte swallows the keyword's first byte
      case 1: return "\x83\x83" + text;  // a whole double-byte character before it does not
      case 2: return " " + text;
      case 3: return text + "\r";        // lone CR at the line end, before a CR LF pair maybe
      default: return text;
    }
  }

  std::string Block() {
    std::string block;
    if (Chance(5)) block += std::string(200 + static_cast<std::size_t>(Pick(400)), 'q') + "STARTCHAR " + kKeys[Pick(6)] + "\n";
    block += Line("STARTCHAR " + Name()) + "\n";
    block += "ENCODING 9250\nSWIDTH 1000 0\n";
    if (Chance(85)) {
      const char* const widths[] = {"16", "12", "8", "5", "24", "17", "0", "-3", "33", "2147483648", "99999999999", "x"};
      block += Line(std::string("BBX ") + widths[Pick(12)] + " 16 0 -2") + "\n";
    }
    if (Chance(5)) block += "COMMENT BBX 4\n";
    block += Line("BITMAP") + "\n";
    const int rows = Pick(5);
    for (int r = 0; r < rows; ++r) block += BitmapLine() + "\n";
    if (Chance(8)) block += "STARTCHAR " + std::string(kKeys[Pick(6)]) + "\n";  // inside a bitmap
    if (Chance(90)) block += Line("ENDCHAR") + "\n";
    if (Chance(20)) block += "\n";
    return block;
  }

  std::string BitmapLine() {
    static const char kChars[] = "0123456789abcdefABCDEF";
    std::string line;
    const int length = Chance(5) ? 150 + Pick(200) : Pick(7);
    for (int i = 0; i < length; ++i) line += kChars[Pick(22)];
    if (Chance(5)) line += " zz";
    if (Chance(3)) line += std::string("\0", 1);
    return line;
  }

  static std::string WithCrLf(const std::string& font) {
    std::string out;
    for (const char c : font) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

  std::mt19937 random_;
};

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n\n";
    else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else out += c;
  }
  return out;
}

struct Cells {
  std::string fg;
  std::string bg;
};

TEST(ScannerEquivalence, MatchesALineByLineReadingOnGeneratedFonts) {
  const Cells cells[] = {{"#", "."}, {"\x81\xa1", "\x81\xa0"}, {"###", "."}, {"a\rb", "\n"}};
  FontMaker maker(20261216);
  for (int round = 0; round < 3000; ++round) {
    const std::string font = maker.Font();
    const std::string jis = maker.Text();
    const Cells& c = cells[static_cast<std::size_t>(maker.Pick(4))];
    const reference::PlainResult plain = reference::PlainRender(font, jis, c.fg, c.bg);
    for (const std::size_t chunk : {0u, 1u, 7u}) {
      StringByteSource source(font, chunk);
      MemoryBudget budget(1u << 30);
      const tilemo::testing::Rendered fast = tilemo::testing::RenderFrom(source, jis, c.fg, c.bg, budget);
      ASSERT_EQ(fast.result.characterMissing, plain.characterMissing) << "round " << round << ", chunk " << chunk << "\n" << Printable(font);
      ASSERT_EQ(fast.art, plain.art) << "round " << round << ", chunk " << chunk << "\n" << Printable(font);
      ASSERT_EQ(fast.result.leftOut, plain.leftOut) << "round " << round << ", chunk " << chunk << "\n" << Printable(font);
    }
  }
}

TEST(ScannerEquivalence, PassingOverLinesFindsTheSameLinesAsReadingEachOne) {
  // Keyword hits anywhere: at line starts, mid-line, cut by the end of a read, inside long
  // lines, after 0x1A (never), in the last line without LF.
  std::mt19937 random(7);
  auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const char* const pieces[] = {"STARTCHAR ", "STARTCHA", "TARTCHAR ", "\n", "\r\n", "\r", "x", "\x83", "\x1a"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int count = pick(40);
    for (int i = 0; i < count; ++i) {
      const int which = pick(9);
      if (which == 8 && pick(4) != 0) continue;  // 0x1A now and then
      bytes += which == 6 ? std::string(static_cast<std::size_t>(1 + pick(pick(10) == 0 ? 100 : 5)), 'x') : pieces[which];
    }
    std::vector<std::string> expected;
    for (const std::string& line : reference::TextModeLines(bytes)) {
      if (line.find("STARTCHAR ") != std::string::npos) expected.push_back(line);
    }
    for (const std::size_t chunk : {0u, 1u, 3u}) {
      for (const std::size_t block : {16u, 64u, 4096u}) {
        // Candidates looked for by the first byte, by one inside and by the last.
        for (const std::size_t searchByte : {0u, 4u, 9u}) {
          StringByteSource source(bytes, chunk);
          LineReader reader(source, block);
          std::vector<std::string> found;
          std::string_view line;
          while (reader.NextContaining("STARTCHAR ", line, searchByte)) found.emplace_back(line);
          ASSERT_EQ(found, expected) << "chunk " << chunk << ", block " << block << ", search byte " << searchByte
                                     << "\n" << Printable(bytes);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tilemo
