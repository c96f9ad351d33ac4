/*
 * Checks how an installed font face is chosen by name, from comparing two names to picking one
 * face out of many. Faces are built in memory, so no font file is needed. ChooseInstalledFace
 * works on faces whose details are known, while ChooseListedFace starts from a list that may be
 * wrong and confirms its candidates through a callback. Both depend on the family and style pairs
 * that the Face helper builds, and on a fixed order by path and face index that settles ties.
 */
#include "catalog/installed_face.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

TEST(SameFaceName, LettersInEitherCaseAndNothingElse) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Only the case of letters is forgiven, in ASCII and in full-width forms. Spaces count, even at
  // the end, and neither full-width letters nor half-width katakana match their other width.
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
    EXPECT_EQ(SameFaceName(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(HasOutlineFontExtension, TrueTypeOpenTypeAndCollectionsInAnyCase) {
  for (const char* name : {"msgothic.ttc", "ARIAL.TTF", "Font.Otf", "x.otc", "日本.ttf"}) {
    EXPECT_TRUE(HasOutlineFontExtension(name)) << name;
  }
  // An extension needs a name before it and must come last, so .ttf alone and font.ttf.bak are
  // both refused.
  for (const char* name : {".ttf", "font.fon", "font.pfb", "ttf", "font.ttf.bak", "font.bdf"}) {
    EXPECT_FALSE(HasOutlineFontExtension(name)) << name;
  }
}

TEST(FamiliesToAsk, TheNameThenEachBeginningBeforeASpaceOrTheFamilyOfAPattern) {
  // The longest name comes first, so that a family whose own name has spaces is asked for before a
  // shorter one. The two spaces in "A  B" give A just once, with no space left at its end. In a
  // pattern only the text before the colon is asked for, whole and not cut at its spaces.
  EXPECT_EQ(FamiliesToAsk("DejaVu Sans Bold"), (std::vector<std::string>{"DejaVu Sans Bold", "DejaVu Sans", "DejaVu"}));
  EXPECT_EQ(FamiliesToAsk("IPAゴシック"), (std::vector<std::string>{"IPAゴシック"}));
  EXPECT_EQ(FamiliesToAsk("A  B"), (std::vector<std::string>{"A  B", "A"}));
  EXPECT_EQ(FamiliesToAsk("DejaVu Sans:style=Bold Oblique"), (std::vector<std::string>{"DejaVu Sans"}));
}

// A face with the families and styles given, named by their pairs as RankFaceNames pairs them.
InstalledFace Face(const std::string& path, int index, bool regular, std::vector<std::string> families,
                   std::vector<std::string> styles = {}) {
  InstalledFace face;
  face.path = path;
  face.faceIndex = index;
  face.info.regular = regular;
  // Pairs every family with every style: Sans and サンズ with Bold give "Sans Bold" and "サンズ Bold". A
  // face without styles gets no styled name, so only its families can match.
  for (const std::string& family : families) {
    for (const std::string& style : styles) face.info.styledNames.push_back(family + " " + style);
  }
  // Moved only after the loop, which still reads both lists.
  face.info.families = std::move(families);
  face.info.styles = std::move(styles);
  return face;
}

TEST(ChooseInstalledFace, AStyledNameThenTheRegularFaceElseTheFirstInPlaceOrder) {
  // Given out of order on purpose, so that a choice by position in the list would fail: face 1 of
  // mincho.ttc stands before face 0, and gothic.ttc before gothic.otf. A hyphen sorts before a
  // dot, which puts sans-wide.ttf ahead of sans.ttf and sans-condensed-bold.ttf ahead of
  // sans-condensed.ttf.
  const std::vector<InstalledFace> faces = {
      Face("/f/sans-bold.ttf", 0, false, {"Sans", "サンズ"}, {"Bold"}),
      Face("/f/sans.ttf", 0, true, {"Sans", "サンズ"}, {"Book"}),
      Face("/f/sans-wide.ttf", 0, true, {"Sans", "Sans Wide"}),
      Face("/f/sans-condensed.ttf", 0, false, {"Sans", "Sans Condensed"}, {"Condensed"}),
      Face("/f/sans-condensed-bold.ttf", 0, false, {"Sans", "Sans Condensed"}, {"Condensed Bold"}),
      Face("/f/mincho.ttc", 1, false, {"Mincho P"}),
      Face("/f/mincho.ttc", 0, false, {"Mincho", "Mincho P"}),
      Face("/f/gothic.ttc", 2, false, {"Gothic"}),
      Face("/f/gothic.otf", 0, false, {"Gothic"}),
  };
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, int>> chosen;
  };
  auto at = [](const char* path, int index) { return std::optional<std::pair<std::string, int>>({path, index}); };
  // For "Sans Condensed" two faces bear the family and the bold one is first by path, but only the
  // other has the pair of Sans and Condensed, so the styled name decides. A style that no face has
  // gives nothing instead of falling back to the family, and so does an empty style.
  const Case cases[] = {
      {"Sans", at("/f/sans-wide.ttf", 0)},  // of two regular faces, the first by path
      {"サンズ", at("/f/sans.ttf", 0)},     // a regular face after a bold one
      {"sans wide", at("/f/sans-wide.ttf", 0)},
      {"Sans Bold", at("/f/sans-bold.ttf", 0)},  // a family and a style
      {"サンズ Bold", at("/f/sans-bold.ttf", 0)},
      {"SANS BOOK", at("/f/sans.ttf", 0)},
      {"Sans:style=Bold", at("/f/sans-bold.ttf", 0)},  // fontconfig's pattern
      {"Sans:style=bold", at("/f/sans-bold.ttf", 0)},
      // A family of its own that is also a family and a style: the styled face before the
      // first by path of those bearing the family.
      {"Sans Condensed", at("/f/sans-condensed.ttf", 0)},
      {"Sans Condensed Bold", at("/f/sans-condensed-bold.ttf", 0)},
      {"Mincho P", at("/f/mincho.ttc", 0)},  // no regular face: the first face
      {"Gothic", at("/f/gothic.otf", 0)},    // ... the first path
      {"Sans:style=Italic", std::nullopt},
      {"Sans Italic", std::nullopt},
      {"Sans:style=", std::nullopt},
      {"SansWide", std::nullopt},
      {"Serif", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<InstalledFace> face = ChooseInstalledFace(faces, c.name);
    // Stops the test when one side has a face and the other has none, so the expected value can be
    // dereferenced inside the branch below.
    ASSERT_EQ(face.has_value(), c.chosen.has_value()) << c.name;
    if (face) {
      EXPECT_EQ(std::make_pair(face->path, face->faceIndex), *c.chosen) << c.name;
    }
  }
}

TEST(ChooseListedFace, ReadsFacesInTheOrderTheListRanksThemUntilNoneCouldComeFirst) {
  // The faces as they are, and as a list names them: every family with every style, and the
  // condensed face's subfamily, Bold, among its styles.
  const std::vector<InstalledFace> actual = {
      Face("/f/sans-bold.ttf", 0, false, {"Sans"}, {"Bold"}),
      Face("/f/sans-condensed.ttf", 0, false, {"Sans", "Sans Condensed"}, {"Condensed"}),
      Face("/f/sans.ttf", 0, true, {"Sans"}, {"Book"}),
      Face("/f/broken.ttf", 0, true, {"Sans"}, {"Book"}),
  };
  // Builds the list's view of the same faces, with the regular flags of the case in the order of
  // actual. The extra Bold makes the list claim "Sans Condensed Bold", which the face itself does
  // not have.
  auto listedAs = [&actual](std::vector<bool> regular) {
    std::vector<InstalledFace> listed;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      std::vector<std::string> styles = actual[i].info.styles;
      if (actual[i].path == "/f/sans-condensed.ttf") styles.push_back("Bold");
      listed.push_back(Face(actual[i].path, 0, regular[i], actual[i].info.families, styles));
    }
    return listed;
  };
  std::vector<std::string> read;
  auto describe = [&](const InstalledFace& listed) -> std::optional<InstalledFace> {
    // Recorded before anything can fail, so a face that cannot be read counts as read too. The
    // cases compare this order to show that no more files are opened than needed.
    read.push_back(listed.path);
    if (listed.path == "/f/broken.ttf") return std::nullopt;  // a face that cannot be read
    for (const InstalledFace& face : actual) {
      if (face.path == listed.path) return face;
    }
    return std::nullopt;
  };
  struct Case {
    const char* what;
    const char* name;
    std::vector<bool> listedRegular;
    const char* chosen;  // none: no face
    std::vector<std::string> read;
  };
  // In the second case the list calls sans-bold.ttf regular, and it sorts before sans.ttf, so it
  // is read first and rejected. In the third, broken.ttf is first by path but yields nothing. For
  // "Sans Bold" the list also gives that name to sans-condensed.ttf, but sans-bold.ttf comes first
  // and is confirmed, so the other is not read.
  const Case cases[] = {
      {"a family: its regular face alone is read", "Sans", {false, false, true, false}, "/f/sans.ttf",
       {"/f/sans.ttf"}},
      {"a list wrong about a face: read, found not regular, passed over", "Sans", {true, false, true, false},
       "/f/sans.ttf", {"/f/sans-bold.ttf", "/f/sans.ttf"}},
      {"a face that cannot be read is passed over", "Sans", {false, false, true, true}, "/f/sans.ttf",
       {"/f/broken.ttf", "/f/sans.ttf"}},
      {"a family and style", "Sans Bold", {false, false, true, false}, "/f/sans-bold.ttf", {"/f/sans-bold.ttf"}},
      // Every family with every style: the list gives "Sans Condensed Bold", the face does not.
      {"a name only the list's pairs give", "Sans Condensed Bold", {false, false, true, false}, nullptr,
       {"/f/sans-condensed.ttf"}},
      {"a name no face bears: nothing read", "Serif", {false, false, true, false}, nullptr, {}},
  };
  for (const Case& c : cases) {
    // The callback adds to one shared list, which has to be emptied before each case.
    read.clear();
    const std::optional<InstalledFace> face = ChooseListedFace(listedAs(c.listedRegular), c.name, describe);
    EXPECT_EQ(face ? face->path : std::string("none"), c.chosen ? c.chosen : "none") << c.what;
    EXPECT_EQ(read, c.read) << c.what;
  }
}

TEST(InstalledListingOrder, ByListingNameWithoutCaseThenPathThenFace) {
  // The listing name is the first family, with the style if there is one: y.ttf sorts as beta, not
  // alpha. It comes before "Beta Bold" because the shorter name goes first, although /a/x.ttf is
  // the earlier path. The two alpha faces share name and path, so the face index orders them.
  const std::vector<InstalledFace> faces = InstalledListingOrder({
      Face("/b/z.ttf", 0, true, {"Zeta"}),
      Face("/b/x.ttc", 1, true, {"alpha"}, {"Regular"}),
      Face("/a/y.ttf", 0, true, {"beta", "alpha"}),
      Face("/b/x.ttc", 0, true, {"alpha"}, {"Regular"}),
      Face("/a/x.ttf", 0, true, {"Beta"}, {"Bold"}),
  });
  std::vector<std::string> order;
  for (const InstalledFace& face : faces) {
    order.push_back(ListingNameOf(face) + " " + face.path + ":" + std::to_string(face.faceIndex));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"alpha Regular /b/x.ttc:0", "alpha Regular /b/x.ttc:1", "beta /a/y.ttf:0",
                                             "Beta Bold /a/x.ttf:0", "Zeta /b/z.ttf:0"}));
}

}  // namespace
}  // namespace tilemo
