#include "font_catalog.h"

#include <gtest/gtest.h>

namespace tilemo::cli {
namespace {

// Paths in the engine's form: code page 932 on Windows, bytes on POSIX.
TEST(FontCatalog, AFolderPartIsFoundCharacterByCharacter) {
  struct Case {
    const char* path;
    bool folder;
  };
  const Case cases[] = {
      {"k14.bdf", false},
      {"./k14.bdf", true},
      {"fonts/k14.bdf", true},
#ifdef _WIN32
      {"\x95\x5c.bdf", false},          // 表.bdf: 0x5C is 表's trail byte, not a separator
      {"\x95\x5c\x8e\xa6.bdf", false},  // 表示.bdf
      {"\x95\x5c\\k14.bdf", true},      // 表\k14.bdf
      {"fonts\\k14.bdf", true},
      {"C:k14.bdf", true},              // a drive is a folder part
#else
      {"\\k14.bdf", false},             // a backslash is an ordinary byte of a name
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasFolderPart(c.path), c.folder) << c.path;
  }
}

TEST(FontCatalog, NamesAreSortedWithoutCaseAndByBytesWhenOnlyCaseDiffers) {
  std::vector<std::string> names{"b.bdf", "B.bdf", "a.bdf", "_.bdf", "C.bdf"};
  SortLikeFontList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"_.bdf", "a.bdf", "B.bdf", "b.bdf", "C.bdf"}));
}

}  // namespace
}  // namespace tilemo::cli
