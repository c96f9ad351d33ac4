// Hostile fonts, texts and cells: every case ends with its defined outcome, and the engine is
// still well afterwards. Widths, uppercase names and the like are in renderer_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <set>

#include "request/convert_request.h"
#include "fonts/font_file_error.h"
#include "request/messages.h"
#include "text/shift_jis.h"
#include "test_support.h"
#include "layout/text_art_renderer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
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
RenderResult Render(const std::string& font, const std::string& jis, const std::string& fg = "#",
                    const std::string& bg = ".", std::size_t budgetBytes = 64 * kMiB) {
  RenderResult first;
  bool haveFirst = false;
  for (const std::size_t chunk : {0u, 1u, 7u}) {
    if (chunk != 0 && font.size() > 100000) continue;  // a byte at a time is for small fonts
    StringByteSource source(font, chunk);
    MemoryBudget budget(budgetBytes);
    RenderResult result = RenderTextArtFrom(source, jis, bg, BuildCellPatterns(fg, bg), budget);
    if (!haveFirst) {
      first = std::move(result);
      haveFirst = true;
    } else {
      EXPECT_EQ(result.art, first.art) << "chunk " << chunk;
      EXPECT_EQ(result.characterMissing, first.characterMissing) << "chunk " << chunk;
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
    const RenderResult result = Render(c.font, c.jis);
    if (c.art.empty()) {
      EXPECT_TRUE(result.characterMissing) << c.what;
    } else {
      EXPECT_FALSE(result.characterMissing) << c.what;
      EXPECT_EQ(result.art, c.art) << c.what;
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
    return RenderTextArtFrom(source, kA, ".", BuildCellPatterns("#", "."), budget);
  };
  EXPECT_THROW(scan(256 * kMiB), std::bad_alloc);
  EXPECT_TRUE(scan(16 * kMiB).characterMissing);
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
      RenderTextArtFrom(source, kA + kI, ".", BuildCellPatterns("#", "."), budget);
      ADD_FAILURE() << "no error for a failure at byte " << failAt;
    } catch (const FontFileError& error) {
      EXPECT_EQ(error.message(), "An unknown error occurred while accessing /fonts/broken.bdf.");
    }
  }
  // Past the end of the last wanted glyph nothing more is read, so nothing can fail.
  FailingSource late(font, lastEnd);
  MemoryBudget budget(64 * kMiB);
  EXPECT_EQ(RenderTextArtFrom(late, kA + kI, ".", BuildCellPatterns("#", "."), budget).art,
            Art({"########....####", "#......#"}));
}

TEST(BadFonts, ATextTooLongForTheBudgetIsRefusedBeforeItsSlotsAreMade) {
  // Each character costs some two hundred bytes of slots and tables whatever the font holds;
  // ten million of them (a 20 MB line of standard input) would need about 2 GB.
  const std::string font = Glyph("2422", 8, {"ff"});
  const auto render = [&](std::size_t characters) {
    std::string jis;
    jis.reserve(2 * characters);
    for (std::size_t i = 0; i < characters; ++i) jis += "\x30\x21";  // not in the font
    StringByteSource source(font);
    MemoryBudget budget(1024 * kMiB);
    return RenderTextArtFrom(source, jis, ".", BuildCellPatterns("#", "."), budget);
  };
  EXPECT_THROW(render(10000000), std::bad_alloc);
  EXPECT_TRUE(render(1000000).characterMissing);
}

// Records what the conversion shows.
class RecordingView : public ConversionView {
 public:
  void ShowStatus(const std::string& text) override { calls.push_back("status:" + text); }
  void ShowOutput(const std::string& art) override {
    calls.push_back("output");
    output = art;
  }
  void NoteLeftOut(const std::vector<std::size_t>& indices) override { leftOut = indices; }
  std::vector<std::string> calls;
  std::string output;
  std::vector<std::size_t> leftOut;
};

const std::vector<std::string> kShownArt = {"status:", "output"};

// A scratch folder, made current, whose font/test.bdf has あ (8 wide, two rows) and い.
class BadRequests : public ::testing::Test {
 protected:
  BadRequests() {
    testing::MakeDir(dir_.path() + "/font/folder.bdf");
    testing::WriteFile(dir_.path() + "/font/test.bdf",
                       Font({Glyph("2422", 8, {"81", "7e"}), Glyph("2424", 8, {"ff", "00"})}));
    testing::WriteFile(dir_.path() + "/font/one-row.bdf", Font({Glyph("2422", 8, {"81"})}));
  }
  RecordingView Convert(const std::string& text, const std::string& fg = "#",
                        const std::string& bg = ".", const std::string& font = "test.bdf") {
    RecordingView view;
    RunConversion({text, fg, bg, font}, view);
    return view;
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
  const RecordingView same = Convert(Repeat(kSjisA, 32767));
  ASSERT_EQ(same.calls, kShownArt);
  EXPECT_EQ(same.output, Repeat("#......#", 32767) + "\r\n" + Repeat(".######.", 32767) + "\r\n");

  const RecordingView mixed = Convert(Repeat(kSjisA + kSjisI + "\x82\xa4", 10922) + kSjisA);
  ASSERT_EQ(mixed.calls, kShownArt);
  EXPECT_EQ(mixed.leftOut.size(), 10922u);  // う is not in the font
  EXPECT_EQ(mixed.output.size(), 2 * (10923 + 10922) * 8 + 4);

  // Cells of 10,000 bytes.
  const std::string fg(10000, 'F');
  const std::string bg(10000, 'b');
  const RecordingView wide = Convert(kSjisA, fg, bg);
  ASSERT_EQ(wide.calls, kShownArt);
  EXPECT_EQ(wide.output, Art({"#......#", ".######."}, fg, bg));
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
  const RecordingView view = Convert(kSjisA + text);
  ASSERT_EQ(view.calls, kShownArt);
  EXPECT_EQ(view.leftOut.size(), 47u * 188 - 2);
  EXPECT_EQ(view.output, Art({"#......##......#########", ".######..######........."}));
  // With the first pair (81 40, key 2121, not in the font) first: the missing-character outcome.
  EXPECT_EQ(Convert(text).calls,
            (std::vector<std::string>{"status:", std::string("status:") + messages::kCharacterNotInFont}));
}

TEST_F(BadRequests, BrokenTextIsRefusedAndCellsWithLineBreaksStayDefined) {
  const std::string notFullWidth = std::string("status:") + messages::kNotFullWidth;
  EXPECT_EQ(Convert(kSjisA + "\x82").calls, std::vector<std::string>{notFullWidth});
  EXPECT_EQ(Convert(Repeat(kSjisA, 32767) + "\x82").calls, std::vector<std::string>{notFullWidth});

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
    const RecordingView view = Convert(kSjisA, c.fg, c.bg, "one-row.bdf");
    EXPECT_EQ(view.calls, kShownArt) << c.what;
    EXPECT_EQ(view.output, c.art) << c.what;
  }
  EXPECT_EQ(Convert(kSjisA).output, Art({"#......#", ".######."}));
}

// What a conversion raises for a font that cannot be opened; the status line was cleared first
// and nothing else was shown.
std::string FileErrorOf(const std::string& fontName) {
  RecordingView view;
  try {
    RunConversion({kSjisA, "#", ".", fontName}, view);
  } catch (const FontFileError& error) {
    EXPECT_EQ(view.calls, std::vector<std::string>{"status:"}) << fontName;
    return error.message();
  }
  return "(no error)";
}

TEST_F(BadRequests, FontsThatCannotBeOpenedRaiseTheirFileError) {
  const std::pair<const char*, const char*> cases[] = {
      {"folder.bdf", "Access to ./font/folder.bdf was denied."},
      {"missing.bdf", "./font/missing.bdf was not found."},
      {"test.bdf/x.bdf", "./font/test.bdf/x.bdf contains an invalid path."},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(FileErrorOf(name), text);
  EXPECT_EQ(Convert(kSjisA).calls, kShownArt);
}

#ifdef _WIN32
TEST_F(BadRequests, AFontHeldOpenWithoutSharingRaisesASharingViolation) {
  const HANDLE holder = CreateFileW(L"font\\test.bdf", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileErrorOf("test.bdf"), "A sharing violation occurred while accessing ./font/test.bdf.");
  CloseHandle(holder);
  EXPECT_EQ(Convert(kSjisA).calls, kShownArt);
}
#else
TEST_F(BadRequests, AFontWithoutReadPermissionRaisesAccessDenied) {
  ASSERT_EQ(chmod("font/test.bdf", 0), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(FileErrorOf("test.bdf"), "Access to ./font/test.bdf was denied.");
  } else {
    // Root reads every file: the refusal is seen from a child that has become nobody.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      RecordingView view;
      try {
        RunConversion({kSjisA, "#", ".", std::string("test.bdf")}, view);
      } catch (const FontFileError& error) {
        _exit(error.message() == "Access to ./font/test.bdf was denied." ? 0 : 1);
      }
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong outcome, 2: could not become nobody";
  }
  chmod("font/test.bdf", 0644);
  EXPECT_EQ(Convert(kSjisA).calls, kShownArt);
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
    RecordingView view;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(RunConversion({c.text, cell, cell, std::string(c.font)}, view), std::bad_alloc)
        << c.what;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: bad_alloc after %.2f s", c.what, seconds);
    if (const long peak = PeakResidentMiB()) std::printf(", peak resident %ld MiB so far", peak);
    std::printf("\n");
    EXPECT_EQ(view.calls, std::vector<std::string>{"status:"}) << c.what;
  }
  EXPECT_EQ(Convert(kSjisA, cell, cell).calls, kShownArt);
}

}  // namespace
}  // namespace tilemo
