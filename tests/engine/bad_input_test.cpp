// Hostile fonts, texts and cells: every case ends with its defined outcome, and the engine is
// still well afterwards. Widths, uppercase names and the like are in named_source_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <set>

#include "request/convert_request.h"
#include "files/font_file_error.h"
#include "request/status_messages.h"
#include "text/shift_jis.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tilemo {
namespace {

using testing::Art;
using testing::Font;
using testing::Glyph;

const std::string kA = "\x24\x22";  // あ in JIS, 2422
const std::string kI = "\x24\x24";  // い in JIS, 2424
const std::string kSjisA = "\x82\xa0";
const std::string kSjisI = "\x82\xa2";
constexpr std::size_t kMiB = 1024 * 1024;

// Renders with reads of every size, which must all agree; throws what the render throws.
testing::Rendered Render(const std::string& font, const std::string& jis, const std::string& fg = "#",
                         const std::string& bg = ".", std::size_t budgetBytes = 64 * kMiB) {
  testing::Rendered first;
  bool haveFirst = false;
  for (const std::size_t chunk : {0u, 1u, 7u}) {
    if (chunk != 0 && font.size() > 100000) continue;  // a byte at a time is for small fonts
    StringByteSource source(font, chunk);
    MemoryBudget budget(budgetBytes);
    testing::Rendered rendered = testing::RenderFrom(source, jis, fg, bg, budget);
    if (!haveFirst) {
      first = std::move(rendered);
      haveFirst = true;
    } else {
      EXPECT_EQ(rendered.art, first.art) << "chunk " << chunk;
      EXPECT_EQ(rendered.result.characterMissing, first.result.characterMissing) << "chunk " << chunk;
    }
  }
  return first;
}

// All the bytes of a literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// Pseudo-random bytes, the same on every run.
std::string Noise(std::size_t size, bool withEndOfFileMark) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
    if (!withEndOfFileMark && b == '\x1a') b = '\x1b';
  }
  return bytes;
}

struct FontCase {
  const char* what;
  std::string font;
  std::string jis;
  std::string art;  // empty: the missing-character outcome
};

TEST(BadFonts, EndWithTheDefinedOutcome) {
  const std::string plain = Glyph("2422", 8, {"ff"});
  const std::string bigLine(50 * kMiB, 'x');
  const FontCase cases[] = {
      {"empty file", "", kA, ""},
      {"only line breaks", "\n\r\n\n", kA, ""},
      {"binary noise", Noise(64 * 1024, true), kA, ""},
      {"binary noise without 0x1A, then a glyph", Noise(64 * 1024, false) + "\n" + plain, kA,
       Art({"########"})},
      {"binary noise with 0x1A hides the glyph after it", Noise(64 * 1024, true) + "\n" + plain,
       kA, ""},
      // NUL is an ordinary byte: it is no keyword and no digit, and does not end the line.
      {"NUL bytes inside lines",
       Bytes("STARTCHAR 2422\0x\nBBX 8\0 1 0 0\nBITMAP\0\nf\0f\nENDCHAR\0\n"), kA,
       Art({"########"})},
      {"NUL inside the keyword", Bytes("STARTCHAR\0 2422\nBBX 8 1 0 0\nBITMAP\nff\nENDCHAR\n"),
       kA, ""},
      {"no ENDCHAR at the end of the file", "STARTCHAR 2422\nBBX 8 2 0 0\nBITMAP\nff\n0f", kA,
       Art({"########", "....####"})},
      {"second glyph without ENDCHAR at the end",
       plain + "STARTCHAR 2424\nBBX 8 2 0 0\nBITMAP\n0f\n", kA + kI, Art({"########....####"})},
      // Inside a bitmap every line is a row, its hex letters included (A, C of STARTCHAR); the
      // STARTCHAR line still starts the wanted glyph it names, whose rows follow.
      {"STARTCHAR of an unwanted glyph inside a bitmap",
       "STARTCHAR 2422\nBBX 8 3 0 0\nBITMAP\nff\nSTARTCHAR 2426\n0f\nENDCHAR\n", kA,
       Art({"########", "#.#.##..#.#...#..#....#..##.", "....####"})},
      {"STARTCHAR of a wanted glyph inside a bitmap takes the rows over",
       "STARTCHAR 2422\nBBX 8 3 0 0\nBITMAP\nff\nSTARTCHAR 2424\n0f\nENDCHAR\n", kA + kI,
       Art({"########....####", "#.#.##..#.#...#..#....#..#.."})},
      {"BITMAP inside a bitmap is a row of B and A",
       "STARTCHAR 2422\nBBX 8 2 0 0\nBITMAP\nff\nBITMAP\nENDCHAR\n", kA,
       Art({"########", "#.###.#."})},
      {"50 MB line outside any glyph", "COMMENT " + bigLine + "\n" + plain, kA, Art({"########"})},
      {"50 MB line without a line break at the end", plain + bigLine, kA, Art({"########"})},
      {"bitmap line longer than the width 8 keeps every cell", Glyph("2422", 8, {"ffff"}), kA,
       Art({"################"})},
      {"bitmap line longer than the width 12 loses only the fill", Glyph("2422", 12, {"fffff0"}),
       kA, Art({"####################"})},
      {"bitmap line longer than the width 5", Glyph("2422", 5, {"ffff"}), kA,
       Art({"#############"})},
      {"0x1A in the middle of a bitmap line ends the file there",
       "STARTCHAR 2422\nBBX 8 2 0 0\nBITMAP\nff\nf\x1a" "f\nENDCHAR\n", kA, Art({"########", "####"})},
      {"0x1A in the middle of STARTCHAR", "STARTCH\x1a" "AR 2422\nBBX 8 1 0 0\nBITMAP\nff\nENDCHAR\n",
       kA, ""},
      // A keyword right after a lead byte starts on a trail byte: it is not the keyword.
      {"lead byte before BITMAP", "STARTCHAR 2422\nBBX 8 1 0 0\n\x83" "BITMAP\nff\nENDCHAR\n", kA, ""},
      {"lead byte before ENDCHAR: a row of E, D, C, A, and the glyph goes on",
       "STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\nff\n\x83" "ENDCHAR\nENDCHAR\n", kA,
       Art({"########", "###.##.###..#.#."})},
      {"lead byte before BBX: the width is not read",
       "STARTCHAR 2422\n\x83" "BBX 4 1 0 0\nBITMAP\nf0\nENDCHAR\n", kA, Art({"####...."})},
      {"a whole character before the keyword is fine", "\x81\x82STARTCHAR 2422\nBITMAP\nff\nENDCHAR\n",
       kA, Art({"########"})},
      {"a character and a lead byte before the keyword",
       "\x81\x82\x83STARTCHAR 2422\nBITMAP\nff\nENDCHAR\n", kA, ""},
  };
  for (const auto& c : cases) {
    const testing::Rendered rendered = Render(c.font, c.jis);
    if (c.art.empty()) {
      EXPECT_TRUE(rendered.result.characterMissing) << c.what;
    } else {
      EXPECT_FALSE(rendered.result.characterMissing) << c.what;
      EXPECT_EQ(rendered.art, c.art) << c.what;
    }
  }
  // Still well: an ordinary render afterwards.
  EXPECT_EQ(Render(Font({plain}), kA).art, Art({"########"}));
}

TEST(BadFonts, ARowTooBigForTheBudgetIsRefusedWhileScanning) {
  // A 50 MB bitmap line of ten-byte cells would be 2 GB of row; the render stops at that row.
  const std::string font = "STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\n" + std::string(50 * kMiB, 'f') +
                           "\nENDCHAR\n";
  const std::string cell(10, '#');
  EXPECT_THROW(Render(font, kA, cell, cell), std::bad_alloc);
  EXPECT_EQ(Render(Glyph("2422", 8, {"ff"}), kA, cell, cell).art.size(), 82u);
}

// A font made on the fly: a header line, then `size` bytes of one line that never ends.
class EndlessLineSource : public ByteSource {
 public:
  explicit EndlessLineSource(std::size_t size) : left_(size) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    if (!headerDone_) {
      headerDone_ = true;
      const std::string header = "STARTFONT 2.1\n";
      std::memcpy(buffer, header.data(), std::min(capacity, header.size()));
      return std::min(capacity, header.size());
    }
    const std::size_t n = std::min(capacity, left_);
    std::memset(buffer, 'x', n);
    left_ -= n;
    return n;
  }

 private:
  bool headerDone_ = false;
  std::size_t left_;
};

TEST(BadFonts, ALineTooLongForTheBudgetIsRefusedWhileItIsRead) {
  // A line is read whole however long it is; without the budget a font of gigabytes with no
  // line break would grow the reader's buffer until the system killed the process.
  const auto scan = [](std::size_t lineBytes) {
    EndlessLineSource source(lineBytes);
    MemoryBudget budget(64 * kMiB);
    return testing::RenderFrom(source, kA, "#", ".", budget);
  };
  EXPECT_THROW(scan(256 * kMiB), std::bad_alloc);
  EXPECT_TRUE(scan(16 * kMiB).result.characterMissing);
}

// Hands out the font in small reads and fails the read that reaches `failAt`, as a disk or
// network error would.
class FailingSource : public ByteSource {
 public:
  FailingSource(std::string bytes, std::size_t failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    if (offset_ >= failAt_) throw FontFileError(FileErrorCause::kGeneric, 5, "/fonts/broken.bdf");
    const std::size_t n = std::min({capacity, std::size_t{5}, failAt_ - offset_, bytes_.size() - offset_});
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t failAt_;
  std::size_t offset_ = 0;
};

TEST(BadFonts, AReadErrorAnywhereBeforeTheLastGlyphEndsRaisesTheFileError) {
  const std::string font = Font({Glyph("2424", 8, {"0f"}), Glyph("2422", 8, {"ff", "81"})});
  const std::size_t lastEnd = font.rfind("ENDCHAR\n") + 8;
  for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}, font.find("STARTCHAR"),
                                   font.find("BITMAP"), font.rfind("81"), lastEnd - 3}) {
    FailingSource source(font, failAt);
    MemoryBudget budget(64 * kMiB);
    try {
      testing::RenderFrom(source, kA + kI, "#", ".", budget);
      ADD_FAILURE() << "no error for a failure at byte " << failAt;
    } catch (const FontFileError& error) {
      EXPECT_EQ(error.message(), "An unknown error occurred while accessing /fonts/broken.bdf.");
    }
  }
  // Past the end of the last wanted glyph nothing more is read, so nothing can fail.
  FailingSource late(font, lastEnd);
  MemoryBudget budget(64 * kMiB);
  EXPECT_EQ(testing::RenderFrom(late, kA + kI, "#", ".", budget).art,
            Art({"########....####", "#......#"}));
}

TEST(BadFonts, ATextTooLongForTheBudgetIsRefusedBeforeItsSlotsAreMade) {
  // Each character costs some ninety bytes of glyph numbers, slots and tables whatever the font
  // holds; ten million of them (a 20 MB line of standard input) would need about 900 MB.
  const std::string font = Glyph("2422", 8, {"ff"});
  const auto render = [&](std::size_t characters) {
    std::string jis;
    jis.reserve(2 * characters);
    for (std::size_t i = 0; i < characters; ++i) jis += "\x30\x21";  // not in the font
    StringByteSource source(font);
    MemoryBudget budget(256 * kMiB);
    return testing::RenderFrom(source, jis, "#", ".", budget);
  };
  EXPECT_THROW(render(10000000), std::bad_alloc);
  EXPECT_TRUE(render(1000000).result.characterMissing);
}

// A scratch folder, made current, whose font/test.bdf has あ (8 wide, two rows) and い.
class BadRequests : public ::testing::Test {
 protected:
  BadRequests() {
    testing::MakeDir(dir_.path() + "/font/folder.bdf");
    testing::WriteFile(dir_.path() + "/font/test.bdf",
                       Font({Glyph("2422", 8, {"81", "7e"}), Glyph("2424", 8, {"ff", "00"})}));
    testing::WriteFile(dir_.path() + "/font/one-row.bdf", Font({Glyph("2422", 8, {"81"})}));
  }
  testing::Conversion Convert(const std::string& text, const std::string& fg = "#",
                              const std::string& bg = ".", const std::string& font = "test.bdf") {
    return testing::Convert(text, fg, bg, font);
  }
  testing::ScratchDir dir_;
  testing::CurrentDir inDir_{dir_.path()};
};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_F(BadRequests, LongTextsAndCellsGiveTheWholeArt) {
  // 32,767 characters, the most the source field holds.
  const testing::Conversion same = Convert(Repeat(kSjisA, 32767));
  ASSERT_TRUE(same.outcome.artWritten());
  EXPECT_EQ(same.art, Repeat("#......#", 32767) + "\r\n" + Repeat(".######.", 32767) + "\r\n");

  const testing::Conversion mixed = Convert(Repeat(kSjisA + kSjisI + "\x82\xa4", 10922) + kSjisA);
  ASSERT_TRUE(mixed.outcome.artWritten());
  EXPECT_EQ(mixed.outcome.leftOut.size(), 10922u);  // う is not in the font
  EXPECT_EQ(mixed.art.size(), 2 * (10923 + 10922) * 8 + 4);

  // Cells of 10,000 bytes.
  const std::string fg(10000, 'F');
  const std::string bg(10000, 'b');
  const testing::Conversion wide = Convert(kSjisA, fg, bg);
  ASSERT_TRUE(wide.outcome.artWritten());
  EXPECT_EQ(wide.art, Art({"#......#", ".######."}, fg, bg));
}

TEST_F(BadRequests, EveryAcceptedPairConvertsToItsOwnKey) {
  std::string text;
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      text += static_cast<char>(lead);
      text += static_cast<char>(trail);
    }
  }
  ASSERT_EQ(text.size(), 2u * 47 * 188);
  ASSERT_TRUE(IsFullWidthText(text));
  std::string jis = text;
  ShiftJisToJis(jis);
  for (const char c : jis) {
    ASSERT_GE(static_cast<unsigned char>(c), 0x21);
    ASSERT_LE(static_cast<unsigned char>(c), 0x7E);
  }
  const auto keys = MakeGlyphKeys(jis);
  EXPECT_EQ(keys.size(), 47u * 188);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());

  // Through the whole conversion: あ first; every pair but あ and い, which the font has, is
  // left out.
  const testing::Conversion all = Convert(kSjisA + text);
  ASSERT_TRUE(all.outcome.artWritten());
  EXPECT_EQ(all.outcome.leftOut.size(), 47u * 188 - 2);
  EXPECT_EQ(all.art, Art({"#......##......#########", ".######..######........."}));
  // With the first pair (81 40, key 2121, not in the font) first: the missing-character outcome.
  const testing::Conversion missing = Convert(text);
  EXPECT_FALSE(missing.outcome.artWritten());
  EXPECT_STREQ(StatusMessage(missing.outcome.refusal), messages::kCharacterNotInFont);
  EXPECT_EQ(missing.art, "");
}

TEST_F(BadRequests, BrokenTextIsRefusedAndCellsWithLineBreaksStayDefined) {
  EXPECT_STREQ(StatusMessage(Convert(kSjisA + "\x82").outcome.refusal), messages::kNotFullWidth);
  EXPECT_STREQ(StatusMessage(Convert(Repeat(kSjisA, 32767) + "\x82").outcome.refusal), messages::kNotFullWidth);

  // A cell holding a line break (possible only from the command line) splits the rows where
  // the assembly looks for line ends: more, shorter lines, and nothing else.
  const struct {
    const char* what;
    std::string fg, bg, art;
  } cases[] = {
      {"LF foreground", "\n", ".", "\r\n.....\r\n\r\n"},
      {"CR foreground", "\r", ".", "\r\n.....\r\n\r\n"},
      {"CR LF background", "#", "\r\n", "#\r\n\r\n\r\n\r\n\r\n\r\n#\r\n"},
  };
  for (const auto& c : cases) {
    const testing::Conversion conversion = Convert(kSjisA, c.fg, c.bg, "one-row.bdf");
    EXPECT_TRUE(conversion.outcome.artWritten()) << c.what;
    EXPECT_EQ(conversion.art, c.art) << c.what;
  }
  EXPECT_EQ(Convert(kSjisA).art, Art({"#......#", ".######."}));
}

#ifndef _WIN32
TEST_F(BadRequests, AFontTheUserMayReadButNotWriteDrawsAndOneWithoutReadPermissionIsDenied) {
  // Every font under /usr/share is root's, 0644: it must open for anyone who may read it.
  testing::WriteFile("font/private.bdf", Font({Glyph("2422", 8, {"ff"})}));
  ASSERT_EQ(chmod("font/test.bdf", 0644), 0);
  // Root's own 0600 file, as nobody sees it; when the tests run unprivileged, one of no access.
  ASSERT_EQ(chmod("font/private.bdf", geteuid() == 0 ? 0600 : 0), 0);
  testing::RunUnprivileged([] {
    const testing::Conversion readable = testing::Convert(kSjisA, "#", ".", std::string("test.bdf"));
    EXPECT_EQ(readable.art, Art({"#......#", ".######."}));
    try {
      testing::Convert(kSjisA, "#", ".", std::string("private.bdf"));
      ADD_FAILURE() << "a font without read permission opened";
    } catch (const FontFileError& error) {
      EXPECT_EQ(error.message(), "Access to ./font/private.bdf was denied.");
    }
  });
}
#endif

// The peak resident memory of this process so far, in MiB; 0 where the system does not say.
long PeakResidentMiB() {
#ifdef __linux__
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
#endif
  return 0;
}

// Requests whose art cannot fit in memory end in std::bad_alloc, under the default budget of
// the real system, before the art is built: the process is not killed and stays usable.
TEST_F(BadRequests, ArtTooBigForMemoryEndsInBadAllocBeforeItIsBuilt) {
  testing::WriteFile("font/big24.bdf",
                     "STARTCHAR 2422\nBBX 24 24 0 0\nBITMAP\n" + Repeat("ffffff\n", 24) + "ENDCHAR\n");
  testing::WriteFile("font/long-line.bdf", "STARTCHAR 2422\nBBX 16 1 0 0\nBITMAP\n" +
                                               std::string(50 * kMiB, 'f') + "\nENDCHAR\n");
  const std::string cell(10000, '#');
  const struct {
    const char* what;
    std::string text;
    const char* font;
  } cases[] = {
      // 32,767 x 24 rows x 24 cells x 10,000 bytes: about 189 GB of art.
      {"assembly: 32,767 characters of a 24-pixel font", Repeat(kSjisA, 32767), "big24.bdf"},
      // One row of 200 million cells of 10,000 bytes.
      {"scanning: a 50 MB bitmap line", kSjisA, "long-line.bdf"},
  };
  for (const auto& c : cases) {
    StringSink sink;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(RunConversion({c.text, cell, cell, testing::FontEntry(c.font)}, sink),
                 std::bad_alloc)
        << c.what;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: bad_alloc after %.2f s", c.what, seconds);
    if (const long peak = PeakResidentMiB()) std::printf(", peak resident %ld MiB so far", peak);
    std::printf("\n");
    EXPECT_EQ(sink.text, "") << c.what;
  }
  EXPECT_TRUE(Convert(kSjisA, cell, cell).outcome.artWritten());
}

}  // namespace
}  // namespace tilemo
