/*
 * Checks the text form of the face cache and how the cache is brought up to date. What
 * WriteFaceCache writes, ReadFaceCache must give back unchanged, while a malformed text must read
 * as empty. FacesOfFiles takes the files now listed and the cache, asks a callback for the faces
 * of files that are new or changed, and leaves the cache matching the list. The sample data from
 * Files serves all of these tests.
 */
#include "catalog/face_cache.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

// Several fields depend on the index, so that two faces of one file differ in more than their
// names: index 0 gives 12728 glyphs and a regular face, index 1 gives 12729 glyphs, a collection
// of 2 faces and no regular one.
InstalledFace Face(const std::string& path, int index, std::vector<std::string> families,
                   std::vector<std::string> styles) {
  InstalledFace face;
  face.path = path;
  face.faceIndex = index;
  face.info.format = index > 0 ? "TrueType collection" : "TrueType";
  face.info.glyphs = 12728 + index;
  face.info.faces = index > 0 ? 2 : 1;
  face.info.regular = index == 0;
  face.info.scalable = true;
  // Each family is paired with each style, so a face without styles gets no styled names. This has
  // to come before the moves below, which empty both lists.
  for (const std::string& family : families) {
    for (const std::string& style : styles) face.info.styledNames.push_back(family + " " + style);
  }
  face.info.families = std::move(families);
  face.info.styles = std::move(styles);
  return face;
}

// What a face is, as text to compare: every field the cache keeps.
std::string Described(const InstalledFace& face) {
  std::string text = face.path + "|" + std::to_string(face.faceIndex) + "|" + face.info.format + "|" +
                     std::to_string(face.info.glyphs) + "|" + std::to_string(face.info.faces) + "|" +
                     (face.info.regular ? "regular" : "") + (face.info.scalable ? "scalable" : "");
  // The ';' after each name keeps an empty list apart from a list holding one empty name.
  for (const auto* names : {&face.info.families, &face.info.styles, &face.info.styledNames}) {
    text += "|";
    for (const std::string& name : *names) text += name + ";";
  }
  return text;
}

std::vector<CachedFile> Files() {
  return {
      {{"C:\\Windows\\Fonts\\ipag.ttf", 6235344, 133000000000000000}, {Face("C:\\Windows\\Fonts\\ipag.ttf", 0, {"IPAGothic", "IPAゴシック"}, {"Regular"})}},
      {{"C:\\Windows\\Fonts\\notes.ttf", 12, 1}, {}},  // no outline font: remembered as such
      // Names from a font's own table may hold any character.
      {{"C:\\Users\\José\\odd%.ttc", 100, 2},
       {Face("C:\\Users\\José\\odd%.ttc", 0, {"Tab\there", "100%"}, {"Line\nbreak", "Bold\r"}),
        Face("C:\\Users\\José\\odd%.ttc", 1, {"%09"}, {})}},
  };
}

TEST(FaceCache, ReadsBackWhatItWrote) {
  const std::vector<CachedFile> files = Files();
  const std::vector<CachedFile> read = ReadFaceCache(WriteFaceCache(files));
  ASSERT_EQ(read.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(read[i].file.path, files[i].file.path);
    EXPECT_EQ(read[i].file.size, files[i].file.size);
    EXPECT_EQ(read[i].file.modified, files[i].file.modified);
    // The counts must agree before the inner loop indexes both lists; a mismatch ends the test
    // here instead of reading past the end.
    ASSERT_EQ(read[i].faces.size(), files[i].faces.size()) << files[i].file.path;
    for (std::size_t j = 0; j < files[i].faces.size(); ++j) {
      EXPECT_EQ(Described(read[i].faces[j]), Described(files[i].faces[j]));
    }
  }
}

TEST(FaceCache, AnythingMalformedIsNoCacheAtAll) {
  const std::string good = WriteFaceCache(Files());
  // One bad line spoils the whole text: the shortened and broken samples must give no files at
  // all, not the part that could still be read. In the sample with too few names, the count 5 is
  // followed by only three fields. The last number is above 18446744073709551615, the largest
  // 64-bit value.
  const std::string cases[] = {
      "",
      "tilemo installed faces 0\n",                      // another version
      good.substr(0, good.size() - 1),                   // cut short: no last line end
      good.substr(0, good.find("\nface") + 12) + "\n",   // a face line cut short
      "tilemo installed faces 1\nface\t0\t1\t1\tTrueType\t1\t1\t0\t0\t0\n",  // a face before any file
      "tilemo installed faces 1\nfile\tx.ttf\t12\n",                        // a field missing
      "tilemo installed faces 1\nfile\tx.ttf\t1x\t1\n",                     // no number
      "tilemo installed faces 1\nfile\tx%4.ttf\t1\t1\n",                    // an escape that is none
      "tilemo installed faces 1\nfile\tx.ttf\t1\t1\nface\t0\t1\t1\tTrueType\t1\t1\t5\ta\t0\t0\n",  // too few names
      "tilemo installed faces 1\nfile\tx.ttf\t1\t99999999999999999999\n",  // past 64 bits
  };
  for (const std::string& text : cases) {
    EXPECT_TRUE(ReadFaceCache(text).empty()) << text;
  }
  // The right first line with nothing after it also gives an empty list, so the result alone does
  // not tell an empty cache from a refused one.
  EXPECT_EQ(ReadFaceCache("tilemo installed faces 1\n").size(), 0u);
}

TEST(FaceCache, OnlyFilesNewOrChangedAreDescribedAndFilesGoneLeaveTheCache) {
  std::vector<CachedFile> cache = Files();
  std::vector<std::string> described;
  auto describe = [&described](const std::string& path) {
    described.push_back(path);
    return std::vector<InstalledFace>{Face(path, 0, {"New"}, {"Regular"})};
  };
  std::vector<ListedFile> listed;
  for (const CachedFile& cached : cache) listed.push_back(cached.file);

  CachedFaces found = FacesOfFiles(listed, cache, describe);
  EXPECT_FALSE(found.described);
  EXPECT_TRUE(described.empty()) << "nothing opened when every file is as the cache has it";
  // The three files contribute 1, 0 and 2 faces; the file without faces is not opened again
  // either, because its empty entry counts as an answer.
  EXPECT_EQ(found.faces.size(), 3u);
  EXPECT_EQ(found.faces[0].info.families.front(), "IPAGothic");

  // The path and size stay the same, so the new modification time alone must cause the file to be
  // described again.
  listed[0].modified += 1;           // rewritten in place
  listed.erase(listed.begin() + 1);  // removed
  listed.push_back({"C:\\Windows\\Fonts\\new.ttf", 5, 5});
  found = FacesOfFiles(listed, cache, describe);
  EXPECT_TRUE(found.described);
  EXPECT_EQ(described, (std::vector<std::string>{"C:\\Windows\\Fonts\\ipag.ttf", "C:\\Windows\\Fonts\\new.ttf"}));
  // The cache now follows the order of the listed files: the rewritten one with its new time, the
  // untouched one, then the added one.
  ASSERT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache[0].file.modified, listed[0].modified);
  EXPECT_EQ(cache[1].file.path, "C:\\Users\\José\\odd%.ttc");
  EXPECT_EQ(cache[2].faces.front().info.families.front(), "New");

  // The callback appends to this list, so the paths of the previous round must go before the next
  // check.
  described.clear();
  std::vector<CachedFile> fewer = cache;
  listed.pop_back();
  found = FacesOfFiles(listed, fewer, describe);
  // The flag is true although the callback was not called: it reports that the cache changed, not
  // that a file was opened.
  EXPECT_TRUE(found.described) << "a file gone: the cache is written again";
  EXPECT_TRUE(described.empty());
  EXPECT_EQ(fewer.size(), 2u);
}

}  // namespace
}  // namespace tilemo
