/*
 * Sorts font names by their bytes with ASCII case folded, and supplies the default folder for
 * listing.
 */
#include "font_catalog.h"

#include <algorithm>

namespace tilemo::cli {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

}  // namespace

std::vector<std::string> ListFontFolder() { return ListFontFolder(kFontFolderPrefix); }

void SortLikeFontList(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) return true;
    if (LessIgnoringCase(b, a)) return false;
    // Names differing only in case still get a fixed order: A.bdf (0x41) before a.bdf (0x61).
    return a < b;
  });
}

}  // namespace tilemo::cli
