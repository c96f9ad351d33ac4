/*
 * Follows a font name through the lookup: environment variables become an ordered list of folders,
 * the folders become a listing of font files, and a name or the default rule picks a file from
 * them. Listing and lookup are checked against each other, because a font shown without the
 * shadowed mark has to be the one its name finds. The FontFolders tests share two scratch folders
 * whose order decides which file of a name wins. Tests that use relative paths change the current
 * folder first, since the search path begins with the relative folder font.
 */
#include "catalog/font_search.h"

#include "catalog/font_choice.h"
#include "file_error_text.h"
#include "files/font_signature.h"
#include "font_listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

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

// Listings join the registry and the encoding with a hyphen, as in JISX0208.1983-0. The single
// glyph has the same code whatever the registry, so a test that tells kana fonts from others rests
// on the character set, not on the glyphs.
TestFont Font(const std::string& registry, const std::string& encoding = "0") {
  TestFont font;
  font.registry = registry;
  font.encoding = encoding;
  font.glyphs = {{0x2422, 0, 0, 2, {"#."}}};
  return font;
}

// The cases fill the environment by position: the font path comes first, the data home third, the
// data folders fourth, the home folder fifth and the system folders last. A member added in
// between would shift the values of every case.
struct PathCase {
  const char* what;
  SearchEnvironment environment;
  std::vector<std::string> folders;
};

TEST(FontSearchPath, FollowsTheVariablesAndTheirDefaults) {
  // The expected order is font, the font path's entries, the data home, the data folders, then the
  // system folders. In "/a:/b::/c" the empty entry between the two colons is dropped. In the last
  // case font is already there as the first folder, and /usr/share/tilemo/fonts keeps its earlier
  // place when the default data folders name it again.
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
  // Taken while the three variables are set. They are unset before the checks, so that later tests
  // in this process do not find them.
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
  // The folders differ on purpose: k14 has another format in each, so the path tells which one was
  // found. The capitals in latin.PCF.GZ test extension matching, notes.txt has to stay out of the
  // listing, and broken.bdf has a font's extension without a font's contents.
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
  // In search order: a name in the first folder shadows the same name in the second.
  std::vector<std::string> folders() const { return {first(), second()}; }

  ScratchDir scratch_;
};

TEST_F(FontFolders, ListsFontFilesAndMarksTheShadowedOnes) {
  // Five files give four entries, as notes.txt has no font extension. The folders come in search
  // order with the names sorted inside each, so the second one gives broken, k14 and latin. Only
  // the later k14 is shadowed.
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
  ASSERT_EQ(listed.size(), 4u) << "the file that is no font is listed too: -f finds it";
  EXPECT_EQ(FormatName(*listed[0].header), "BDF");
  // A file that cannot be read as a font has no header, only a problem, so callers must test the
  // header before dereferencing it.
  EXPECT_FALSE(listed[1].header);
  EXPECT_EQ(listed[1].problem, kNotAFont) << "the engine's reason; tilemo words it (FontFormatReasonForUser)";
  EXPECT_EQ(FormatName(*listed[2].header), "PCF");
  EXPECT_EQ(FormatName(*listed[3].header), "PCF.gz");
  EXPECT_EQ(listed[3].header->charsetRegistry, "ISO8859");
  EXPECT_EQ(listed[2].header->glyphCount, 1u);
}

// What -f finds is what the listing shows first under each name, whatever the extensions'
// case, the formats in one folder, and the case rule of names.
TEST(FontsOnPath, TheFirstOfEachNameIsTheFontFFinds) {
  ScratchDir scratch;
  const std::string one = scratch.path() + "/one";
  const std::string two = scratch.path() + "/two";
  MakeDir(one);
  MakeDir(two);
  // The contents are not fonts, which does not matter here: FontsOnPath and FindFont go by file
  // names and leave the headers alone. The three dup files put the order of formats to the test
  // inside one folder.
  for (const char* file : {"Big.BDF", "dup.bdf.gz", "dup.pcf", "dup.PCF.GZ", "K14.bdf", "same.pcf.gz"}) {
    WriteFile(one + "/" + file, "x");
  }
  for (const char* file : {"k14.pcf", "big.bdf", "same.bdf"}) WriteFile(two + "/" + file, "x");
  // As written, K14 and k14 are two names, so both can be found, and capitals sort before small
  // letters. Ignoring case, K14.bdf in the first folder shadows k14.pcf in the second, and dup
  // sorts before K14. Under both rules the dup files stay in format order, .pcf, .PCF.GZ, .bdf.gz,
  // with the first one unshadowed.
  const struct {
    NameCase nameCase;
    std::vector<std::string> listing;  // path, and " shadowed"
  } cases[] = {
      {NameCase::kAsWritten,
       {one + "/Big.BDF", one + "/K14.bdf", one + "/dup.pcf", one + "/dup.PCF.GZ shadowed",
        one + "/dup.bdf.gz shadowed", one + "/same.pcf.gz", two + "/big.bdf", two + "/k14.pcf",
        two + "/same.bdf shadowed"}},
      {NameCase::kIgnoringCase,
       {one + "/Big.BDF", one + "/dup.pcf", one + "/dup.PCF.GZ shadowed", one + "/dup.bdf.gz shadowed",
        one + "/K14.bdf", one + "/same.pcf.gz", two + "/big.bdf shadowed", two + "/k14.pcf shadowed",
        two + "/same.bdf shadowed"}},
  };
  for (const auto& c : cases) {
    const std::string rule = c.nameCase == NameCase::kAsWritten ? "as written" : "ignoring case";
    std::vector<std::string> listing;
    for (const FontOnPath& font : FontsOnPath({one, two}, c.nameCase)) {
      listing.push_back(font.path + (font.shadowed ? " shadowed" : ""));
      if (!font.shadowed) {
        // Ties the two functions together: looking up an unshadowed entry's name has to lead back
        // to that very file. A change to the order of formats or to the case rule in just one of
        // them fails here.
        EXPECT_EQ(FindFont(font.name, {one, two}, c.nameCase), font.path) << rule;
      }
    }
    EXPECT_EQ(listing, c.listing) << rule;
  }
}

// -f's lookup in one folder, given its listing and which files open when named exactly.
TEST(FontFileInFolder, TriesTheNameThenEachExtensionInOrder) {
  // The result has the spelling of the file, not that of the name asked for: K14 gives k14.bdf
  // when case is ignored. With both Big.bdf and Big.BDF listed, Big.BDF wins although it is given
  // second and the other one opens, because capitals come first by bytes. In the case with nothing
  // of that name, k14 itself opens but has no font extension, so it does not count.
  const struct {
    const char* what;
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> openable;  // besides the files listed
    NameCase nameCase;
    std::optional<std::string> found;
  } cases[] = {
      {"the order of formats", "dup", {"dup.bdf.gz", "dup.pcf"}, {}, NameCase::kAsWritten, "dup.pcf"},
      {"an extension in capitals", "Big", {"Big.BDF"}, {}, NameCase::kAsWritten, "Big.BDF"},
      {"outline formats after the bitmap ones", "dup", {"dup.TTF", "dup.otf", "dup.bdf.gz"}, {},
       NameCase::kAsWritten, "dup.bdf.gz"},
      {"the outline formats' order", "ipag", {"ipag.otc", "ipag.ttc", "ipag.OTF", "ipag.ttf"}, {},
       NameCase::kAsWritten, "ipag.ttf"},
      {"one extension in two spellings: the listing's first", "Big", {"Big.bdf", "Big.BDF"}, {"Big.bdf"},
       NameCase::kAsWritten, "Big.BDF"},
      {"a name given with an extension in another case", "Big.bdf", {"Big.BDF"}, {}, NameCase::kAsWritten,
       "Big.BDF"},
      {"a name in another case, as written", "big", {"Big.BDF"}, {}, NameCase::kAsWritten, std::nullopt},
      {"a name in another case, ignoring case", "K14", {"k14.bdf"}, {}, NameCase::kIgnoringCase, "k14.bdf"},
      {"a name with its extension first", "k14.bdf", {"k14.bdf.pcf", "k14.bdf"}, {}, NameCase::kAsWritten,
       "k14.bdf"},
      {"a folder that cannot be listed", "k14", {}, {"k14.pcf.gz"}, NameCase::kAsWritten, "k14.pcf.gz"},
      {"a folder that cannot be listed, in order", "k14", {}, {"k14.bdf.gz", "k14.pcf"}, NameCase::kAsWritten,
       "k14.pcf"},
      {"nothing of that name", "k14", {"k16.bdf", "k14.txt"}, {"k14"}, NameCase::kAsWritten, std::nullopt},
      // ア (83 41) and ャ (83 61) differ only in a trail byte that is a letter.
      {"code page 932 trail bytes keep their case", "\x83\x41", {"\x83\x61.bdf"}, {}, NameCase::kIgnoringCase,
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Stands in for opening a file by its exact name, which may work even when the folder's
    // listing is empty.
    const auto openable = [&c](const std::string& file) {
      return std::find(c.openable.begin(), c.openable.end(), file) != c.openable.end();
    };
    EXPECT_EQ(FontFileInFolder(c.name, c.files, openable, c.nameCase), c.found) << c.what;
  }
}

#ifndef _WIN32
TEST(FindFont, ReachesAFontInAFolderThatCannotBeListed) {
  ScratchDir scratch;
  const std::string hidden = scratch.path() + "/hidden";
  MakeDir(hidden);
  WriteFile(hidden + "/k14.pcf", "x");
  // Mode 0311 leaves the right to pass through the folder but takes away the right to read it: its
  // names cannot be listed, yet a file named exactly can still be opened.
  ASSERT_EQ(::chmod(hidden.c_str(), 0311), 0);
  // Root lists any folder: the lookup is tried as a user whom the mode stops.
  tilemo::testing::RunUnprivileged([&] {
    // Checks the premise first. If the folder could be listed, the lookups below would pass
    // without trying the extensions one by one.
    EXPECT_TRUE(FilesIn(hidden).empty()) << "the folder cannot be listed";
    EXPECT_EQ(FindFont("k14", {hidden}), hidden + "/k14.pcf");
    EXPECT_EQ(FindFont("k14.pcf", {hidden}), hidden + "/k14.pcf");
  });
  ::chmod(hidden.c_str(), 0755);
}
#endif

TEST_F(FontFolders, FindsAFontByNameWithOrWithoutItsExtension) {
  // Makes the scratch folder the current one, so that the plain name loose.bdf leads to a file
  // that lies in neither font folder.
  const CurrentDir here(scratch_.path());
  WriteFile("loose.bdf", "x");
  const struct {
    const char* name;
    std::optional<std::string> path;
  } cases[] = {
      {"k14", first() + "/k14.bdf"},
      {"k14.pcf", second() + "/k14.pcf"},
      {"latin", second() + "/latin.PCF.GZ"},  // an extension matches in any case
      {"latin.PCF.GZ", second() + "/latin.PCF.GZ"},
      {"broken", second() + "/broken.bdf"},  // found, to fail on what it holds
      {"missing", std::nullopt},
      {"loose.bdf", "loose.bdf"},
      {"some/where.bdf", "some/where.bdf"},
  };
  // A name with a folder part skips the search and comes back unchanged: some/where.bdf was never
  // written, and is still returned. A plain name has to exist, so missing gives nothing.
  for (const auto& c : cases) EXPECT_EQ(FindFont(c.name, folders()), c.path) << c.name;
}

TEST_F(FontFolders, TheDefaultFontRule) {
  // The current folder matters because a folder named font in it comes before everything else in
  // the rule. It is therefore made only for the last check; made earlier, it would decide the ones
  // before it.
  const CurrentDir here(scratch_.path());  // no font folder here
  SearchEnvironment environment;
  const std::string latinOnly = scratch_.path() + "/latin";
  MakeDir(latinOnly);
  WriteFile(latinOnly + "/a.pcf", MakePcf(Font("ISO8859", "1")));
  MakeDir(scratch_.path() + "/jis");
  WriteFile(scratch_.path() + "/jis/jiskan16.bdf", MakeBdf(Font("JISX0208.1983")));

  // The folder latin comes first but holds only an ISO8859 font, so the rule moves on. In the
  // second folder broken is no font, and k14 is the first one with a kana character set.
  EXPECT_EQ(ChooseDefaultFont(environment, {latinOnly, second()}).path, second() + "/k14.pcf")
      << "the first font whose character set holds kana";
  // The name jiskan16 outranks the order of folders: it lies in the last one, behind a k14 that
  // would do.
  EXPECT_EQ(ChooseDefaultFont(environment, {latinOnly, second(), scratch_.path() + "/jis"}).path,
            scratch_.path() + "/jis/jiskan16.bdf")
      << "jiskan16 when the path has it";
  environment.defaultFont = "latin.PCF.GZ";
  const DefaultFontChoice named = ChooseDefaultFont(environment, folders());
  // A font named by the variable is handed back as a name with no path. Comparing both members at
  // once shows that the rule did not look it up itself.
  EXPECT_EQ(std::make_tuple(named.path, named.named), std::make_tuple(std::optional<std::string>(), environment.defaultFont))
      << "TILEMO_FONT, for the caller to look up as -f";
  // Without the reset the name would go on deciding the checks that follow.
  environment.defaultFont.reset();
  const DefaultFontChoice none = ChooseDefaultFont(environment, {latinOnly, "/no/such/folder"});
  EXPECT_FALSE(none.path);
  EXPECT_FALSE(none.named);

  // A file that is no font is passed over, and hides no font of its name.
  MakeDir(scratch_.path() + "/broken");
  // Both names also exist as real fonts in later folders. Shadowing alone would hide those, so the
  // rule must go by what a file holds and not only by the first file of each name.
  WriteFile(scratch_.path() + "/broken/jiskan16.bdf", "not a font");
  WriteFile(scratch_.path() + "/broken/k14.bdf", "not a font");
  EXPECT_EQ(ChooseDefaultFont(environment, {scratch_.path() + "/broken", second(), scratch_.path() + "/jis"}).path,
            scratch_.path() + "/jis/jiskan16.bdf")
      << "jiskan16 behind a broken one";
  EXPECT_EQ(ChooseDefaultFont(environment, {latinOnly, scratch_.path() + "/broken", first()}).path,
            first() + "/k14.bdf")
      << "a kana font behind a broken one of its name";

  MakeDir("font");
  WriteFile("font/b.bdf", MakeBdf(Font("JISX0208.1983")));
  WriteFile("font/A.bdf", MakeBdf(Font("JISX0208.1983")));
  // Sorts before A.bdf and b.bdf, so it is met first and has to be passed over. A.bdf then comes
  // before b.bdf.
  WriteFile("font/0.bdf", "not a font");
  // The variable is set again to show that ./font comes even before it: the result is a path, not
  // the name latin. The folders passed in do not include font, so the rule looks there by itself.
  environment.defaultFont = "latin";
  EXPECT_EQ(ChooseDefaultFont(environment, folders()).path, "font/A.bdf")
      << "./font first, as the list shows it, passing over what is no font";
}

TEST_F(FontFolders, FileColonNIsAFaceOfAnOutlineFontFile) {
  const CurrentDir here(scratch_.path());
  SearchEnvironment environment;
  // The data folders and the home folder are set to /none so that fonts installed on the machine
  // cannot change the result.
  environment.fontPath = first() + ":" + second();
  environment.dataDirs = "/none";
  environment.home = "/none";
  WriteFile(first() + "/both.ttc", "x");
  // A path whose file name ends in a colon and digits is that file when FILE alone is none.
  WriteFile(first() + "/odd.ttf:1", "x");
  // In both.ttc:2 the part before the colon is found on the path and 2 becomes the face. In
  // first/odd.ttf:1 there is no file odd.ttf, so the whole text is the path and the face is 0.
  // Without a colon the face is 0 too.
  const ChosenFonts chosen = ChooseFonts({"both.ttc:2", "k14", "both.TTC", "first/odd.ttf:1"}, environment, 0);
  EXPECT_EQ(chosen.paths, (std::vector<std::string>{first() + "/both.ttc", first() + "/k14.bdf", first() + "/both.ttc",
                                                    "first/odd.ttf:1"}));
  EXPECT_EQ(chosen.faces, (std::vector<long>{2, 0, 0, 0}));
  // Not a face: no outline extension or no such file, a name looked for on the path.
  for (const char* name : {"k14:1", "none.ttc:1"}) {
    // Calling rfind with position 0 tests for a beginning, so the folders listed after it are left
    // out of the comparison. The whole text, colon and number included, has to appear as the name
    // that was not found.
    EXPECT_EQ(FontChoiceFaultText(ChooseFonts({name}, environment, 0)).rfind(std::string("no font ") + name + " on", 0), 0u)
        << name;
  }
  // A collection with no face number after its colon: the number is what is wrong.
  for (const auto& [name, face] : {std::pair{"both.ttc:x", "x"}, {"both.ttc:", ""}, {"both.ttc:-1", "-1"},
                                   {"both.ttc:65536", "65536"}}) {
    // The file was found, so the fault names its path and the text after the colon, even when that
    // is empty. 65536 is the first number above the range.
    EXPECT_EQ(FontChoiceFaultText(ChooseFonts({name}, environment, 0)),
              first() + "/both.ttc: no face '" + face + "'; FILE:N takes a face number from 0 to 65535")
        << name;
  }
}

TEST_F(FontFolders, ChoosesTheFontsOfARunAndListsThem) {
  const CurrentDir here(scratch_.path());
  SearchEnvironment environment;
  environment.fontPath = first() + ":" + second();
  environment.dataDirs = "/none";
  environment.home = "/none";
  EXPECT_EQ(ChooseFonts({"k14", "latin.PCF.GZ"}, environment, 0).paths,
            (std::vector<std::string>{first() + "/k14.bdf", second() + "/latin.PCF.GZ"}));
  // One name that is not found is a fault for the whole run, though k14 was found. The message
  // gives the folders in search order, including those that do not exist.
  EXPECT_EQ(FontChoiceFaultText(ChooseFonts({"k14", "nope"}, environment, 0)),
            "no font nope on the font path nor among the installed fonts' families; searched font, " + first() + ", " + second() +
                ", /none/.local/share/tilemo/fonts, /none/tilemo/fonts");
  // With no names given, the default rule chooses. There is no font folder here and no default
  // name in the environment, so it goes by the character set.
  EXPECT_EQ(ChooseFonts({}, environment, 0).paths, (std::vector<std::string>{first() + "/k14.bdf"}))
      << "the default rule: the first kana font";
  environment.fontPath = "/no/such/folder";
  EXPECT_EQ(FontChoiceFaultText(ChooseFonts({}, environment, 0)),
            std::string("no font found; searched font, /no/such/folder, /none/.local/share/tilemo/fonts, /none/tilemo/fonts") +
                kWhereFontsComeFrom)
      << "no default font";

  // The fields are separated by tabs: name, format, size, character set, glyph count and folder,
  // with a last one only for a shadowed or unreadable file. An unreadable file shows a hyphen for
  // each value its header would have given.
  EXPECT_EQ(FontListingText(ListFontsOnPath(folders()), "\n"),
            "k14\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\t" + first() + "\n" +
            "broken\t-\t-\t-\t-\t" + second() + "\tbroken: " + kNoFontTilemoReads + "\n" +
            "k14\tPCF\t16 px\tJISX0208.1983-0\t1 glyphs\t" + second() + "\tshadowed\n" +
            "latin\tPCF.gz\t16 px\tISO8859-1\t1 glyphs\t" + second() + "\n");
}

}  // namespace
}  // namespace tilemo::cli
