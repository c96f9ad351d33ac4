#include "catalog/font_folder.h"

#include <gtest/gtest.h>

namespace tilemo::cli {
namespace {

// Paths in the engine's form: UTF-8 on Windows, bytes on POSIX.
TEST(FontCatalog, AFolderPartIsFoundByItsSeparators) {
  struct Case {
    const char* path;
    bool folder;
  };
  const Case cases[] = {
      {"k14.bdf", false},
      {"./k14.bdf", true},
      {"fonts/k14.bdf", true},
#ifdef _WIN32
      {"表.bdf", false},         // 表 is 95 5C in code page 932, but has no '\' byte in UTF-8
      {"表示.bdf", false},
      {"表\\k14.bdf", true},
      {"한\\k14.bdf", true},      // ED 95 9C: read as code page 932, 9C would swallow the '\'
      {"José\\k14.bdf", true},
      {"fonts\\k14.bdf", true},
      {"C:k14.bdf", true},        // a drive is a folder part
#else
      {"\\k14.bdf", false},       // a backslash is an ordinary byte of a name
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

#ifdef _WIN32
// The Windows program sorts its list in code page 932, where 亜 (88 9F) comes before 一 (88 EA);
// their UTF-8 forms sort the other way (一 E4 B8 80, 亜 E4 BA 9C). Names without a code page 932
// form sort as their stand-in '?', then by their UTF-8 bytes.
TEST(FontCatalog, UnicodeNamesAreSortedInTheWindowsProgramsCodePage932Order) {
  std::vector<std::string> names{"一.bdf", "亜.bdf", "あ.bdf", "한.bdf", "é.bdf", "A.bdf", "@.bdf"};
  SortLikeFontList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"é.bdf", "한.bdf", "@.bdf", "A.bdf", "あ.bdf", "亜.bdf", "一.bdf"}));
}
#endif

}  // namespace
}  // namespace tilemo::cli
