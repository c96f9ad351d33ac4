/*
 * Sorts font names by a key worked out once for each name, the key's form being left to the
 * platform's FontListSortKey.
 */
#include "catalog/font_folder.h"

#include <algorithm>
#include <utility>

namespace tilemo {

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
  std::vector<std::pair<std::string, std::string>> keyed;  // {key, name}
  keyed.reserve(names.size());
  // std::move is only a cast here: the key is made from the intact name before the pair takes it.
  for (std::string& name : names) keyed.emplace_back(FontListSortKey(name), std::move(name));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (LessIgnoringCase(a.first, b.first)) return true;
    if (LessIgnoringCase(b.first, a.first)) return false;
    // Keys alike but for case: "A.bdf" (0x41) goes before "a.bdf" (0x61).
    return a < b;
  });
  names.clear();
  for (auto& entry : keyed) names.push_back(std::move(entry.second));
}

}  // namespace tilemo
