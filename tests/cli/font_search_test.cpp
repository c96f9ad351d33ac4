#include "font_search.h"

#include "fonts_by_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "font_builder.h"
#include "test_support.h"

namespace tilemo::cli {
namespace {

using tilemo::testing::CurrentDir;
using tilemo::testing::MakeBdf;
using tilemo::testing::MakeDir;
using tilemo::testing::MakePcf;
using tilemo::testing::ScratchDir;
using tilemo::testing::TestFont;
using tilemo::testing::WriteFile;

TestFont Font(const std::string& registry, const std::string& encoding = "0") {
  TestFont font;
  font.registry = registry;
  font.encoding = encoding;
  font.glyphs = {{0x2422, 0, 0, 2, {"#."}}};
  return font;
}

struct PathCase {
  const char* what;
  SearchEnvironment environment;
  std::vector<std::string> folders;
};

TEST(FontSearchPath, FollowsTheVariablesAndTheirDefaults) {
  const PathCase cases[] = {
      {"nothing set: the XDG defaults",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "/home/u", std::nullopt, std::nullopt, {"/sys/misc"}},
       {"font", "/home/u/.local/share/tilemo/fonts", "/usr/local/share/tilemo/fonts", "/usr/share/tilemo/fonts",
        "/sys/misc"}},
      {"everything set",
       {"/a:/b::/c", std::nullopt, "/data", "/d1:/d2", "/home/u", std::nullopt, std::nullopt, {"/sys/misc"}},
       {"font", "/a", "/b", "/c", "/data/tilemo/fonts", "/d1/tilemo/fonts", "/d2/tilemo/fonts", "/sys/misc"}},
      {"empty XDG variables count as unset",
       {"", std::nullopt, "", "", "/h", std::nullopt, std::nullopt, {}},
       {"font", "/h/.local/share/tilemo/fonts", "/usr/local/share/tilemo/fonts", "/usr/share/tilemo/fonts"}},
      {"relative XDG folders are ignored: XDG_DATA_HOME takes its default, XDG_DATA_DIRS entries are skipped",
       {std::nullopt, std::nullopt, "data", "d1:/d2:./d3:~/d4", "/h", std::nullopt, std::nullopt, {}},
       {"font", "/h/.local/share/tilemo/fonts", "/d2/tilemo/fonts"}},
      {"only relative XDG_DATA_DIRS entries leave no data folder",
       {std::nullopt, std::nullopt, "/data", "rel", "/h", std::nullopt, std::nullopt, {}},
       {"font", "/data/tilemo/fonts"}},
      {"a folder named twice is searched once",
       {"/usr/share/tilemo/fonts:font", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, {}},
       {"font", "/usr/share/tilemo/fonts", "/usr/local/share/tilemo/fonts"}},
  };
  for (const PathCase& c : cases) EXPECT_EQ(FontSearchPath(c.environment), c.folders) << c.what;
}

TEST(ProcessSearchEnvironment, ReadsTheVariables) {
  ::setenv("TILEMO_FONT_PATH", "/x:/y", 1);
  ::setenv("TILEMO_FONT", "k14", 1);
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  const SearchEnvironment environment = ProcessSearchEnvironment();
  ::unsetenv("TILEMO_FONT_PATH");
  ::unsetenv("TILEMO_FONT");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(environment.fontPath, "/x:/y");
  EXPECT_EQ(environment.defaultFont, "k14");
  EXPECT_EQ(environment.dataHome, "/xdg");
  EXPECT_EQ(environment.systemFolders.front(), "/usr/share/fonts/X11/misc") << "xfonts-base is installed";
}

// Two folders: a name in both, fonts of each format, a file that is not a font.
class FontFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDir(first());
    MakeDir(second());
    WriteFile(first() + "/k14.bdf", MakeBdf(Font("JISX0208.1983")));
    WriteFile(first() + "/notes.txt", "notes");
    WriteFile(second() + "/k14.pcf", MakePcf(Font("JISX0208.1983")));
    WriteFile(second() + "/latin.PCF.GZ", tilemo::testing::GzipStored(MakePcf(Font("ISO8859", "1"))));
    WriteFile(second() + "/broken.bdf", "not a font");
  }
  std::string first() const { return scratch_.path() + "/first"; }
  std::string second() const { return scratch_.path() + "/second"; }
  std::vector<std::string> folders() const { return {first(), second()}; }

  ScratchDir scratch_;
};

TEST_F(FontFolders, ListsFontFilesAndMarksTheShadowedOnes) {
  const std::vector<FontOnPath> fonts = FontsOnPath(folders());
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_EQ(fonts[0].name, "k14");
  EXPECT_FALSE(fonts[0].shadowed);
  EXPECT_EQ(fonts[1].name, "broken");
  EXPECT_EQ(fonts[2].name, "k14");
  EXPECT_TRUE(fonts[2].shadowed);
  EXPECT_EQ(fonts[2].path, second() + "/k14.pcf");
  EXPECT_EQ(fonts[3].name, "latin");

  const std::vector<ListedFont> listed = ListFontsOnPath(folders());
  ASSERT_EQ(listed.size(), 3u) << "the file that is no font is left out";
  EXPECT_EQ(FormatName(listed[0].header), "BDF");
  EXPECT_EQ(FormatName(listed[1].header), "PCF");
  EXPECT_EQ(FormatName(listed[2].header), "PCF.gz");
  EXPECT_EQ(listed[2].header.charsetRegistry, "ISO8859");
  EXPECT_EQ(listed[1].header.glyphCount, 1u);
}

TEST_F(FontFolders, FindsAFontByNameWithOrWithoutItsExtension) {
  const CurrentDir here(scratch_.path());
  WriteFile("loose.bdf", "x");
  const struct {
    const char* name;
    std::optional<std::string> path;
  } cases[] = {
      {"k14", first() + "/k14.bdf"},
      {"k14.pcf", second() + "/k14.pcf"},
      {"latin", std::nullopt},  // a name matches as written: its extension is in capitals
      {"latin.PCF.GZ", second() + "/latin.PCF.GZ"},
      {"missing", std::nullopt},
      {"loose.bdf", "loose.bdf"},
      {"some/where.bdf", "some/where.bdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFont(c.name, folders()), c.path) << c.name;
}

TEST_F(FontFolders, TheDefaultFontRule) {
  const CurrentDir here(scratch_.path());  // no font folder here
  SearchEnvironment environment;
  const std::string latinOnly = scratch_.path() + "/latin";
  MakeDir(latinOnly);
  WriteFile(latinOnly + "/a.pcf", MakePcf(Font("ISO8859", "1")));
  MakeDir(scratch_.path() + "/jis");
  WriteFile(scratch_.path() + "/jis/jiskan16.bdf", MakeBdf(Font("JISX0208.1983")));

  EXPECT_EQ(ChooseDefaultFont(environment, {latinOnly, second()}).path, second() + "/k14.pcf")
      << "the first font whose character set holds kana";
  EXPECT_EQ(ChooseDefaultFont(environment, {latinOnly, second(), scratch_.path() + "/jis"}).path,
            scratch_.path() + "/jis/jiskan16.bdf")
      << "jiskan16 when the path has it";
  environment.defaultFont = "latin.PCF.GZ";
  EXPECT_EQ(ChooseDefaultFont(environment, folders()).path, second() + "/latin.PCF.GZ") << "TILEMO_FONT";
  environment.defaultFont = "nowhere";
  EXPECT_EQ(ChooseDefaultFont(environment, folders()).problem, "TILEMO_FONT names nowhere, which is not on the font path");
  environment.defaultFont.reset();
  const DefaultFontChoice none = ChooseDefaultFont(environment, {latinOnly, "/no/such/folder"});
  EXPECT_FALSE(none.path);
  EXPECT_EQ(none.problem, "no font found; searched " + latinOnly + ", /no/such/folder");

  MakeDir("font");
  WriteFile("font/b.bdf", MakeBdf(Font("JISX0208.1983")));
  WriteFile("font/A.bdf", MakeBdf(Font("JISX0208.1983")));
  environment.defaultFont = "latin";
  EXPECT_EQ(ChooseDefaultFont(environment, folders()).path, "font/A.bdf") << "./font first, as the list shows it";
}

TEST_F(FontFolders, ChoosesTheFontsOfARunAndListsThem) {
  const CurrentDir here(scratch_.path());
  SearchEnvironment environment;
  environment.fontPath = first() + ":" + second();
  environment.dataDirs = "/none";
  environment.home = "/none";
  EXPECT_EQ(ChooseFontsByEncoding({"k14", "latin.PCF.GZ"}, environment).paths,
            (std::vector<std::string>{first() + "/k14.bdf", second() + "/latin.PCF.GZ"}));
  EXPECT_EQ(ChooseFontsByEncoding({"k14", "nope"}, environment).problem,
            "no font nope on the font path; searched font, " + first() + ", " + second() +
                ", /none/.local/share/tilemo/fonts, /none/tilemo/fonts");
  EXPECT_EQ(ChooseFontsByEncoding({}, environment).paths, (std::vector<std::string>{first() + "/k14.bdf"}))
      << "the default rule: the first kana font";

  EXPECT_EQ(FontListingText(ListFontsOnPath(folders()), "\n"),
            "k14\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\t" + first() + "\n" +
            "k14\tPCF\t16 px\tJISX0208.1983-0\t1 glyphs\t" + second() + "\tshadowed\n" +
            "latin\tPCF.gz\t16 px\tISO8859-1\t1 glyphs\t" + second() + "\n");
}

}  // namespace
}  // namespace tilemo::cli
