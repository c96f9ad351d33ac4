/*
 * Tallies characters reported as missing and words them as a Japanese and English list. Add folds
 * repeats into one entry through index_, which maps a character's bytes to its position in
 * entries_. Text then writes the entries in order of first appearance, one line apiece, up to
 * kMostMissingNamed.
 */
#include "missing_characters.h"

#include <algorithm>
#include <cstdio>

#include "bilingual.h"
#include "text/invisible_characters.h"
#include "text/utf8.h"

namespace tilemo::web {

namespace {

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
  if (const auto name = NameOfInvisible(character)) return Bilingual(name->japanese, name->english);
  // Its code too: a character the system has no font for shows as an empty box.
  std::string shown(character);
  // NextUtf8 moves pos on, so the loop header has no step. Several code points get one code
  // apiece; kNoCharacter shows as U+FFFD.
  for (std::size_t pos = 0; pos < character.size();) {
    const char32_t code = NextUtf8(character, pos);
    char hex[16];
    std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(code == kNoCharacter ? 0xFFFD : code));
    shown += hex;
  }
  return shown;
}

void MissingCharacters::Add(std::string_view character, std::size_t lineNumber, std::size_t characterNumber) {
  // The mapped value is the index the new entry is about to get, so index_ and entries_ must grow
  // together. A repeat raises the count and keeps the first place.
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
  // Counts distinct characters, not occurrences: 12 entries with 10 named end in "and 2 more".
  if (named < entries_.size()) {
    const std::string more = std::to_string(entries_.size() - named);
    text += "\n\xe2\x80\xa6 \xe3\x81\xbb\xe3\x81\x8b " + more + " \xe7\xa8\xae\xe9\xa1\x9e / \xe2\x80\xa6 and " +  // … ほか N 種類
            more + " more";
  }
  return text;
}

}  // namespace tilemo::web
