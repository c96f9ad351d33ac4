// UTF-8 and UTF-16 on Windows (built for Windows only).
#include "text/utf8_wide.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

TEST(Utf8Wide, EveryCharacterGoesBothWays) {
  // Beyond the Basic Multilingual Plane a character is a surrogate pair in UTF-16.
  const std::string utf8 = "José 한글 波〜線 🙂 𠮷";
  const std::wstring wide = L"Jos\u00e9 \ud55c\uae00 \u6ce2\u301c\u7dda \U0001F642 \U00020BB7";
  std::wstring converted;
  EXPECT_TRUE(Utf8ToWide(utf8, converted));
  EXPECT_EQ(converted, wide);
  EXPECT_EQ(WideToUtf8(wide), utf8);
  EXPECT_EQ(WideToUtf8(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8Wide, WhatHasNoOtherFormBecomesTheReplacementCharacter) {
  const struct {
    const char* what;
    std::string utf8;
    std::wstring wide;
  } malformed[] = {
      {"a code page 1252 byte", "Jos\xe9", L"Jos\ufffd"},
      {"a sequence cut short", "\xf0\x9f\x99", L"\ufffd"},
      {"an encoded surrogate", "\xed\xa0\x80x", L"\ufffd\ufffd\ufffdx"},
  };
  for (const auto& c : malformed) {
    std::wstring wide;
    EXPECT_FALSE(Utf8ToWide(c.utf8, wide)) << c.what;
    EXPECT_EQ(wide, c.wide) << c.what;
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.what;
  }
  // Windows names may hold unpaired surrogates, which UTF-8 cannot.
  EXPECT_EQ(WideToUtf8(std::wstring(L"a") + wchar_t(0xD83D) + L"b"), "a\xef\xbf\xbd" "b");
  EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xDE42))), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace tilemo
