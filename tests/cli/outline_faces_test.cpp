/*
 * Runs OutlineFaceReader on real font files written into a scratch folder, all derived from the
 * installed IPAGothic. Faces gives every face of a file and Face a single one by index; both
 * answer with nothing, not an error, where there is no such face. The fixture loads the font bytes
 * before each test and skips the test when the font is not installed.
 */
#include "outline_faces.h"

#include <gtest/gtest.h>

#include "outline_font_fixture.h"
#include "test_support.h"

namespace tilemo::cli {
namespace {

using tilemo::testing::MakeDir;
using tilemo::testing::ScratchDir;
using tilemo::testing::WriteFile;

class OutlineFaceReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = testing::IpaGothicBytes();
    // A skip here also keeps the test body from running, so the tests can use font_ without
    // checking that it is filled.
    if (font_.empty()) GTEST_SKIP() << testing::kIpaGothicPath << " is not installed";
    MakeDir(folder_);
  }

  ScratchDir scratch_;
  // Members are initialized in the order they are declared, so scratch_ has to stay above this
  // line. The kana, the space and the accented letter make every path used here more than plain
  // ASCII.
  std::string folder_ = scratch_.path() + "/フォント José";
  std::string font_;
  OutlineFaceReader reader_;
};

TEST_F(OutlineFaceReaderTest, FamilyNamesFormatStyleAndGlyphsFromTheFile) {
  const std::string regular = folder_ + "/ipag.ttf";
  const std::string bold = folder_ + "/bold.ttf";
  WriteFile(regular, font_);
  WriteFile(bold, testing::WithWeightClass(font_, 700));
  const std::vector<InstalledFace> faces = reader_.Faces(regular);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].families, (std::vector<std::string>{"IPAGothic", "IPAゴシック"}));
  EXPECT_EQ(faces[0].font.family, "IPAGothic");
  EXPECT_EQ(faces[0].font.path, regular);
  EXPECT_EQ(faces[0].font.format, "TrueType");
  EXPECT_GT(faces[0].font.glyphs, 10000);
  EXPECT_TRUE(faces[0].regular);
  const auto boldFace = reader_.Face(bold, 0);
  ASSERT_TRUE(boldFace);
  EXPECT_FALSE(boldFace->regular);
  // Only the weight class differs between the two files, so the glyph count must be the same.
  EXPECT_EQ(boldFace->font.glyphs, faces[0].font.glyphs);
}

TEST_F(OutlineFaceReaderTest, EveryFaceOfACollection) {
  const std::string path = folder_ + "/two.ttc";
  // Both faces are the same font whole, so the face index is all that tells them apart.
  WriteFile(path, testing::AsCollection(font_, 2));
  const std::vector<InstalledFace> faces = reader_.Faces(path);
  ASSERT_EQ(faces.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    EXPECT_EQ(faces[index].font.faceIndex, index);
    EXPECT_EQ(faces[index].font.format, "TrueType collection");
    EXPECT_EQ(faces[index].font.family, "IPAGothic");
  }
  const auto second = reader_.Face(path, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->font.faceIndex, 1);
  EXPECT_FALSE(reader_.Face(path, 2));
}

TEST_F(OutlineFaceReaderTest, FilesThatAreNoOutlineFontsGiveNoFaces) {
  // The last case is a well-formed font, but a bitmap one, so being readable as a font is not
  // enough to give faces.
  const std::string cases[][2] = {
      {"empty.ttf", ""},
      {"notes.ttf", "just some notes\n"},
      {"cut.ttf", font_.substr(0, 2000)},  // the table directory, and tables beyond the end
      {"font.bdf", "STARTFONT 2.1\nFONT x\nSIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -2\nCHARS 0\nENDFONT\n"},
  };
  for (const auto& [name, bytes] : cases) {
    WriteFile(folder_ + "/" + name, bytes);
    EXPECT_TRUE(reader_.Faces(folder_ + "/" + name).empty()) << name;
  }
  EXPECT_TRUE(reader_.Faces(folder_ + "/gone.ttf").empty());
}

}  // namespace
}  // namespace tilemo::cli
