// fontconfig's list read by family name, over a configuration of the test's own: a folder of
// fonts made from IPAGothic, and a cache folder of its own so the system's cache is never written.
#include "catalog/installed_fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "outline_font_fixture.h"
#include "test_support.h"

namespace tilemo::cli {
namespace {

using tilemo::testing::MakeDir;
using tilemo::testing::ScratchDir;
using tilemo::testing::WriteFile;

TEST(InstalledFontsPosix, FontconfigFacesByAnyFamilyNameNeverASubstitute) {
  const std::string font = testing::IpaGothicBytes();
  if (font.empty()) GTEST_SKIP() << testing::kIpaGothicPath << " is not installed";
  ScratchDir scratch;
  const std::string fonts = scratch.path() + "/fonts";
  MakeDir(fonts);
  MakeDir(fonts + "/b");
  // Of one family, a bold face whose path comes first and the regular one; a collection.
  WriteFile(fonts + "/a-bold.ttf", testing::WithWeightClass(font, 700));
  WriteFile(fonts + "/b/regular.ttf", font);
  WriteFile(fonts + "/c.ttc", testing::AsCollection(testing::WithWeightClass(font, 300), 2));
  WriteFile(scratch.path() + "/fonts.conf",
            "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + fonts + "</dir>\n<cachedir>" + scratch.path() +
                "/cache</cachedir>\n</fontconfig>\n");
  // Read when fontconfig first starts in this process, which is here.
  setenv("FONTCONFIG_FILE", (scratch.path() + "/fonts.conf").c_str(), 1);
  setenv("XDG_CACHE_HOME", (scratch.path() + "/xdg-cache").c_str(), 1);

  struct Case {
    const char* name;
    const char* path;  // none: no font
  };
  const Case cases[] = {
      {"IPAGothic", "/b/regular.ttf"},
      {"ipagothic", "/b/regular.ttf"},
      {"IPAゴシック", "/b/regular.ttf"},
      {"ipaゴシック", "/b/regular.ttf"},
      {"IPA Gothic", nullptr},  // fontconfig itself would take it, spaces ignored
      {"Sans", nullptr},        // fontconfig's matching would give a substitute
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<InstalledFace> found = FindInstalledFont(c.name, 0);
    ASSERT_EQ(found.has_value(), c.path != nullptr) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->path, fonts + c.path) << c.name;
    EXPECT_EQ(FamilyOf(*found), "IPAGothic");
    EXPECT_EQ(found->faceIndex, 0);
    EXPECT_EQ(found->info.format, "TrueType");
    EXPECT_GT(found->info.glyphs, 10000);
  }

  std::vector<std::string> listed;
  for (const InstalledFace& installed : ListInstalledFonts(0)) {
    listed.push_back(ListingNameOf(installed) + " " + installed.path.substr(fonts.size()) + ":" +
                     std::to_string(installed.faceIndex) + " " + installed.info.format);
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"IPAGothic Regular /a-bold.ttf:0 TrueType",
                                              "IPAGothic Regular /b/regular.ttf:0 TrueType",
                                              "IPAGothic Regular /c.ttc:0 TrueType collection",
                                              "IPAGothic Regular /c.ttc:1 TrueType collection"}));
}

}  // namespace
}  // namespace tilemo::cli
