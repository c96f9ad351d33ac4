/*
 * Checks how DescribeFace and DescribeFaces read outline font files from disk: names, format,
 * glyph count, regularity and the faces of a collection. The tests write their files into a folder
 * with a non-ASCII name and derive the valid ones from the bytes of one installed font. The
 * fixture loads those bytes first, so on a machine without that font the tests are skipped rather
 * than failed.
 */
#include "catalog/face_reader.h"

#include <gtest/gtest.h>

#include "outline_font_fixture.h"
#include "test_support.h"

namespace tilemo::cli {
namespace {

using tilemo::DescribeFace;
using tilemo::DescribeFaces;

using tilemo::testing::MakeDir;
using tilemo::testing::ScratchDir;
using tilemo::testing::WriteFile;

class FaceReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = testing::IpaGothicBytes();
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test works with an
    // empty font_.
    if (font_.empty()) GTEST_SKIP() << testing::kIpaGothicPath << " is not installed";
    MakeDir(folder_);
  }

  ScratchDir scratch_;
  // Built from scratch_, which must stay declared above it: members are initialised in the order
  // of their declaration.
  std::string folder_ = scratch_.path() + "/フォント José";
  std::string font_;
};

TEST_F(FaceReaderTest, FamilyNamesFormatStyleAndGlyphsFromTheFile) {
  const std::string regular = folder_ + "/ipag.ttf";
  const std::string bold = folder_ + "/bold.ttf";
  WriteFile(regular, font_);
  // The weight class of 700 makes the copy not regular, while its glyph count stays that of the
  // unchanged file.
  WriteFile(bold, testing::WithWeightClass(font_, 700));
  const std::vector<InstalledFace> faces = DescribeFaces(regular, 0);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].info.families, (std::vector<std::string>{"IPAGothic", "IPAゴシック"}));
  EXPECT_EQ(faces[0].info.styles, (std::vector<std::string>{"Regular"}));
  EXPECT_EQ(ListingNameOf(faces[0]), "IPAGothic Regular");
  EXPECT_EQ(faces[0].path, regular);
  EXPECT_EQ(faces[0].info.format, "TrueType");
  EXPECT_GT(faces[0].info.glyphs, 10000);
  EXPECT_TRUE(faces[0].info.regular);
  const auto boldFace = DescribeFace(bold, 0, 0);
  ASSERT_TRUE(boldFace);
  EXPECT_FALSE(boldFace->info.regular);
  EXPECT_EQ(boldFace->info.glyphs, faces[0].info.glyphs);
}

TEST_F(FaceReaderTest, EveryFaceOfACollection) {
  const std::string path = folder_ + "/two.ttc";
  WriteFile(path, testing::AsCollection(font_, 2));
  const std::vector<InstalledFace> faces = DescribeFaces(path, 0);
  ASSERT_EQ(faces.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    EXPECT_EQ(faces[index].faceIndex, index);
    EXPECT_EQ(faces[index].info.format, "TrueType collection");
    EXPECT_EQ(FamilyOf(faces[index]), "IPAGothic");
  }
  const auto second = DescribeFace(path, 1, 0);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->faceIndex, 1);
  // Two faces have the indexes 0 and 1, so 2 is the first index past the end.
  EXPECT_FALSE(DescribeFace(path, 2, 0));
}

TEST_F(FaceReaderTest, FilesThatAreNoOutlineFontsGiveNoFaces) {
  const std::string cases[][2] = {
      {"empty.ttf", ""},
      {"notes.ttf", "just some notes\n"},
      {"cut.ttf", font_.substr(0, 2000)},  // the table directory, and tables beyond the end
      {"font.bdf", "STARTFONT 2.1\nFONT x\nSIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -2\nCHARS 0\nENDFONT\n"},
  };
  for (const auto& [name, bytes] : cases) {
    WriteFile(folder_ + "/" + name, bytes);
    EXPECT_TRUE(DescribeFaces(folder_ + "/" + name, 0).empty()) << name;
  }
  EXPECT_TRUE(DescribeFaces(folder_ + "/gone.ttf", 0).empty());
}

}  // namespace
}  // namespace tilemo::cli
