/*
 * Checks how a family name picks one face out of the installed ones, and how faces are ordered for
 * a listing. Name comparison and the file extension test are tried on their own first. The chooser
 * and the listing then run over small sets that Face() makes in memory with invented paths, put in
 * an unsorted order so that a result taken by position alone would fail.
 */
#include "installed_faces.h"

#include <gtest/gtest.h>

namespace tilemo::cli {
namespace {

TEST(SameFamilyName, LettersInEitherCaseAndNothingElse) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"IPAGothic", "ipagothic", true},
      {"IPAゴシック", "ipaゴシック", true},
      {"ＭＳ ゴシック", "ｍｓ ゴシック", true},  // full-width letters have cases too
      {"IPA Gothic", "IPAGothic", false},        // a space is part of the name
      {"MS Gothic", "MS Gothic ", false},
      {"ＭＳ ゴシック", "MS ゴシック", false},     // full-width is not ASCII
      {"IPAゴシック", "IPAｺﾞｼｯｸ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFamilyName(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(HasOutlineFontExtension, TrueTypeOpenTypeAndCollectionsInAnyCase) {
  for (const char* name : {"msgothic.ttc", "ARIAL.TTF", "Font.Otf", "x.otc", "日本.ttf"}) {
    EXPECT_TRUE(HasOutlineFontExtension(name)) << name;
  }
  // The bare ".ttf" has nothing before its dot and "ttf" has no dot, so neither counts; in
  // "font.ttf.bak" only the last extension matters.
  for (const char* name : {".ttf", "font.fon", "font.pfb", "ttf", "font.ttf.bak", "font.bdf"}) {
    EXPECT_FALSE(HasOutlineFontExtension(name)) << name;
  }
}

InstalledFace Face(const std::string& path, int index, bool regular, std::vector<std::string> families) {
  InstalledFace face;
  // front() needs at least one name in the list, and the copy has to be taken before families is
  // moved from below.
  face.font.family = families.front();
  face.font.path = path;
  face.font.faceIndex = index;
  face.regular = regular;
  face.families = std::move(families);
  return face;
}

TEST(ChooseInstalledFace, TheRegularFaceElseTheFirstInPlaceOrder) {
  // For "Mincho P" neither face is regular and both share a path; index 1 stands first here, yet
  // index 0 must win. For "Sans" two regular faces remain, and since '-' sorts before '.',
  // sans-wide.ttf comes ahead of sans.ttf although it is listed later.
  const std::vector<InstalledFace> faces = {
      Face("/f/sans-bold.ttf", 0, false, {"Sans", "サンズ"}),
      Face("/f/sans.ttf", 0, true, {"Sans", "サンズ"}),
      Face("/f/sans-wide.ttf", 0, true, {"Sans", "Sans Wide"}),
      Face("/f/mincho.ttc", 1, false, {"Mincho P"}),
      Face("/f/mincho.ttc", 0, false, {"Mincho", "Mincho P"}),
      Face("/f/gothic.ttc", 2, false, {"Gothic"}),
      Face("/f/gothic.otf", 0, false, {"Gothic"}),
  };
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, int>> chosen;
  };
  const Case cases[] = {
      {"Sans", std::pair<std::string, int>{"/f/sans-wide.ttf", 0}},  // of two regular faces, the first by path
      {"サンズ", std::pair<std::string, int>{"/f/sans.ttf", 0}},      // a regular face after a bold one
      {"sans wide", std::pair<std::string, int>{"/f/sans-wide.ttf", 0}},
      {"Mincho P", std::pair<std::string, int>{"/f/mincho.ttc", 0}},  // no regular face: the first face
      {"Gothic", std::pair<std::string, int>{"/f/gothic.otf", 0}},    // ... the first path
      {"SansWide", std::nullopt},
      {"Serif", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<InstalledFont> font = ChooseInstalledFace(faces, c.name);
    // Ends the test on a mismatch, so *c.chosen below is read only when it holds a value.
    ASSERT_EQ(font.has_value(), c.chosen.has_value()) << c.name;
    if (font) {
      EXPECT_EQ(std::make_pair(font->path, font->faceIndex), *c.chosen) << c.name;
    }
  }
}

TEST(InstalledListingOrder, ByFamilyWithoutCaseThenPathThenFace) {
  // Only a face's first family name places it: the face with "beta" and "alpha" is listed under
  // beta. "Beta" and "beta" tie once case is ignored, so the path decides, /a/x.ttf before
  // /a/y.ttf; the two alpha faces share a path and fall back to the face index.
  const std::vector<InstalledFont> fonts = InstalledListingOrder({
      Face("/b/z.ttf", 0, true, {"Zeta"}),
      Face("/b/x.ttc", 1, true, {"alpha"}),
      Face("/a/y.ttf", 0, true, {"beta", "alpha"}),
      Face("/b/x.ttc", 0, true, {"alpha"}),
      Face("/a/x.ttf", 0, true, {"Beta"}),
  });
  std::vector<std::string> order;
  for (const InstalledFont& font : fonts) order.push_back(font.family + " " + font.path + ":" + std::to_string(font.faceIndex));
  EXPECT_EQ(order, (std::vector<std::string>{"alpha /b/x.ttc:0", "alpha /b/x.ttc:1", "Beta /a/x.ttf:0",
                                             "beta /a/y.ttf:0", "Zeta /b/z.ttf:0"}));
}

}  // namespace
}  // namespace tilemo::cli
