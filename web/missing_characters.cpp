#include "missing_characters.h"

#include <algorithm>
#include <cstdio>

#include "bilingual.h"
#include "text/utf8.h"

namespace tilemo::web {

namespace {

std::string CodeOf(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

// The characters that show nothing of their own, by name; control characters are named by
// their code alone.
struct InvisibleName {
  char32_t character;
  const char* japanese;
  const char* english;
};
constexpr InvisibleName kInvisibleNames[] = {
    {0x0009, "\xe3\x82\xbf\xe3\x83\x96", "tab"},                                      // タブ
    {0x0020, "\xe7\xa9\xba\xe7\x99\xbd", "space"},                                    // 空白
    {0x00A0, "\xe6\x94\xb9\xe8\xa1\x8c\xe3\x81\x97\xe3\x81\xaa\xe3\x81\x84\xe7\xa9\xba\xe7\x99\xbd",  // 改行しない空白
     "no-break space"},
    {0x1680, "\xe7\xa9\xba\xe7\x99\xbd", "Ogham space"},                              // 空白
    {0x2028, "\xe8\xa1\x8c\xe5\x8c\xba\xe5\x88\x87\xe3\x82\x8a", "line separator"},  // 行区切り
    {0x2029, "\xe6\xae\xb5\xe8\x90\xbd\xe5\x8c\xba\xe5\x88\x87\xe3\x82\x8a", "paragraph separator"},  // 段落区切り
    {0x202F, "\xe7\xa9\xba\xe7\x99\xbd", "narrow no-break space"},                    // 空白
    {0x205F, "\xe7\xa9\xba\xe7\x99\xbd", "math space"},                               // 空白
    {0x3000, "\xe5\x85\xa8\xe8\xa7\x92\xe7\xa9\xba\xe7\x99\xbd", "ideographic space"},  // 全角空白
};

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string PlaceInJapanese(std::size_t lineNumber, std::size_t characterNumber) {
  const std::string line = std::to_string(lineNumber);
  if (characterNumber == 0) return line + " \xe8\xa1\x8c\xe7\x9b\xae";  // 行目
  return line + " \xe8\xa1\x8c " + std::to_string(characterNumber) + " \xe6\x96\x87\xe5\xad\x97\xe7\x9b\xae";  // 行, 文字目
}

std::string PlaceInEnglish(std::size_t lineNumber, std::size_t characterNumber) {
  const std::string line = "line " + std::to_string(lineNumber);
  return characterNumber == 0 ? line : line + ", character " + std::to_string(characterNumber);
}

}  // namespace

std::string PlaceLabel(std::size_t lineNumber, std::size_t characterNumber) {
  return Bilingual(PlaceInJapanese(lineNumber, characterNumber), PlaceInEnglish(lineNumber, characterNumber));
}

std::string CharacterShown(std::string_view character) {
  std::size_t end = 0;
  const char32_t first = character.empty() ? kNoCharacter : NextUtf8(character, end);
  if (first == kNoCharacter || end != character.size()) return std::string(character);
  for (const InvisibleName& name : kInvisibleNames) {
    if (name.character == first) return Bilingual(name.japanese, std::string(name.english) + " " + CodeOf(first));
  }
  // The spaces of U+2000 to U+200A differ only in width: one name serves them all.
  if (first >= 0x2000 && first <= 0x200A) return Bilingual("\xe7\xa9\xba\xe7\x99\xbd", "space " + CodeOf(first));  // 空白
  if (IsControl(first)) {
    return Bilingual("\xe5\x88\xb6\xe5\xbe\xa1\xe6\x96\x87\xe5\xad\x97 " + CodeOf(first),  // 制御文字
                     "control character " + CodeOf(first));
  }
  return std::string(character);
}

void MissingCharacters::Add(std::string_view character, std::size_t lineNumber, std::size_t characterNumber) {
  const auto [found, added] = index_.try_emplace(std::string(character), entries_.size());
  if (added) {
    entries_.push_back({std::string(character), 1, lineNumber, characterNumber});
  } else {
    ++entries_[found->second].count;
  }
}

std::string MissingCharacters::Text() const {
  std::string text;
  const std::size_t named = std::min(entries_.size(), kMostMissingNamed);
  for (std::size_t i = 0; i < named; ++i) {
    const Entry& entry = entries_[i];
    if (!text.empty()) text += '\n';
    text += CharacterShown(entry.character);
    if (entry.count == 1) {
      text += " (" + PlaceLabel(entry.line, entry.column) + ")";
    } else {
      // ×N: how often it is missing; the place is its first.
      text += " \xc3\x97" + std::to_string(entry.count) + " (" +
              Bilingual("\xe6\x9c\x80\xe5\x88\x9d\xe3\x81\xaf " + PlaceInJapanese(entry.line, entry.column),  // 最初は
                        "first at " + PlaceInEnglish(entry.line, entry.column)) +
              ")";
    }
  }
  if (named < entries_.size()) {
    const std::string more = std::to_string(entries_.size() - named);
    text += "\n\xe2\x80\xa6 \xe3\x81\xbb\xe3\x81\x8b " + more + " \xe7\xa8\xae\xe9\xa1\x9e / \xe2\x80\xa6 and " +  // … ほか N 種類
            more + " more";
  }
  return text;
}

}  // namespace tilemo::web
