#include "request/convert_request.h"

#include <gtest/gtest.h>

#include "fonts/font_file_error.h"
#include "request/messages.h"
#include "test_support.h"

namespace tilemo {
namespace {

using testing::Art;
using testing::Font;
using testing::Glyph;

// Records every call in order, so a test sees what the user would see and when.
class RecordingView : public ConversionView {
 public:
  void ShowStatus(const std::string& text) override { calls.push_back("status:" + text); }
  void ShowOutput(const std::string& art) override { calls.push_back("output:" + art); }
  void NoteLeftOut(const std::vector<std::size_t>& indices) override {
    std::string text = "left out:";
    for (const std::size_t i : indices) text += std::to_string(i) + ";";
    calls.push_back(text);
  }
  std::vector<std::string> calls;
};

// A scratch folder holding font/test.bdf with あ (8 wide) and い (12 wide), made current.
class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    testing::MakeDir(dir_.path() + "/font");
    testing::WriteFile(dir_.path() + "/font/test.bdf",
                       Font({Glyph("2422", 8, {"81", "7e"}), Glyph("2424", 12, {"fff0", "8010"})}));
  }
  testing::ScratchDir dir_;
  testing::CurrentDir inDir_{dir_.path()};
};

const std::string kA = "\x82\xa0";  // あ
const std::string kI = "\x82\xa2";  // い
const std::string kU = "\x82\xa4";  // う, not in the font
const std::string kStatusCleared = "status:";
std::string Status(const char* text) { return std::string("status:") + text; }

struct OutcomeCase {
  const char* what;
  ConvertRequest request;
  std::vector<std::string> calls;
};

TEST_F(ConversionTest, ChecksInAFixedOrderAndReportsTheFirstProblem) {
  const std::string font = "test.bdf";
  const OutcomeCase cases[] = {
      {"all empty", {"", "", "", std::nullopt}, {Status(messages::kNoSourceText)}},
      {"empty source, the rest filled", {"", "#", ".", font}, {Status(messages::kNoSourceText)}},
      {"half-width digit beats empty foreground", {kA + "1", "", "", font},
       {Status(messages::kNotFullWidth)}},
      {"half-width only", {"abc", "#", ".", font}, {Status(messages::kNotFullWidth)}},
      {"empty foreground", {kA, "", ".", font}, {Status(messages::kNoForeground)}},
      {"empty background", {kA, "#", "", font}, {Status(messages::kNoBackground)}},
      {"no font selected: status cleared first", {kA, "#", ".", std::nullopt},
       {kStatusCleared, Status(messages::kNoFontSelected)}},
      {"first character not in the font", {kU + kA, "#", ".", font},
       {kStatusCleared, Status(messages::kCharacterNotInFont)}},
      {"success", {kA + kI, "#", ".", font},
       {kStatusCleared, "output:" + Art({"#......#############", ".######.#..........#"})}},
      {"a half-width space is a cell", {kA, " ", ".", font},
       {kStatusCleared, "output:" + Art({"#......#", ".######."}, " ", ".")}},
      {"cells of different lengths", {kA, "###", ".", font},
       {kStatusCleared, "output:" + Art({"#......#", ".######."}, "###", ".")}},
      {"a character left out is noted before the output", {kA + kU + kA, "#", ".", font},
       {kStatusCleared, "left out:1;", "output:" + Art({"#......##......#", ".######..######."})}},
  };
  for (const auto& c : cases) {
    RecordingView view;
    RunConversion(c.request, view);
    EXPECT_EQ(view.calls, c.calls) << c.what;
  }
}

TEST_F(ConversionTest, SameRequestTwiceReadsTheFontAgain) {
  RecordingView view;
  const ConvertRequest request{kA, "#", ".", std::string("test.bdf")};
  RunConversion(request, view);
  testing::WriteFile("font/test.bdf", Font({Glyph("2422", 8, {"ff"})}));
  RunConversion(request, view);
  EXPECT_EQ(view.calls.back(), "output:" + Art({"########"}));
  EXPECT_EQ(request.sourceText, kA);  // the request keeps the text as typed
}

TEST_F(ConversionTest, FontFileErrorsLeaveTheStatusClearedAndTheOutputUntouched) {
  RecordingView view;
  try {
    RunConversion({kA, "#", ".", std::string("gone.bdf")}, view);
    FAIL() << "no error raised";
  } catch (const FontFileError& error) {
    EXPECT_EQ(error.cause(), FileErrorCause::kFileNotFound);
    EXPECT_STREQ(error.what(), "./font/gone.bdf was not found.");
  }
  EXPECT_EQ(view.calls, std::vector<std::string>{kStatusCleared});
}

TEST_F(ConversionTest, AnExplicitFontPathIsOpenedAsGivenAndNeedsNoListEntry) {
  testing::MakeDir("elsewhere");
  testing::WriteFile("elsewhere/other.bdf", Font({Glyph("2422", 8, {"f0"})}));
  const struct {
    const char* what;
    ConvertRequest request;
    std::vector<std::string> calls;
  } cases[] = {
      {"no list entry", {kA, "#", ".", std::nullopt},
       {kStatusCleared, "output:" + Art({"####...."})}},
      {"the list entry is ignored", {kA, "#", ".", std::string("test.bdf")},
       {kStatusCleared, "output:" + Art({"####...."})}},
      {"the checks come first", {kA + "1", "#", ".", std::nullopt}, {Status(messages::kNotFullWidth)}},
      {"missing first character", {kU, "#", ".", std::nullopt},
       {kStatusCleared, Status(messages::kCharacterNotInFont)}},
  };
  for (const auto& c : cases) {
    RecordingView view;
    RunConversionWithFontPath(c.request, "elsewhere/other.bdf", view);
    EXPECT_EQ(view.calls, c.calls) << c.what;
  }
  RecordingView view;
  try {
    RunConversionWithFontPath({kA, "#", ".", std::nullopt}, "elsewhere/gone.bdf", view);
    FAIL() << "no error raised";
  } catch (const FontFileError& error) {
    EXPECT_STREQ(error.what(), "elsewhere/gone.bdf was not found.");
  }
}

TEST(FontPathFor, PutsTheFontFolderBeforeTheName) {
  EXPECT_EQ(FontPathFor("jiskan16.bdf"), "./font/jiskan16.bdf");
  EXPECT_EQ(FontPathFor("\x93\xfa\x96\x7b.bdf"), "./font/\x93\xfa\x96\x7b.bdf");
}

}  // namespace
}  // namespace tilemo
