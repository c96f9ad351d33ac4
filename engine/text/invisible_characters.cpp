/*
 * Classifies blank and control characters in two independent ways: how wide a gap to draw for a
 * space, and what to call the character in Japanese and English messages. A tab or U+1680
 * therefore has a name but no blank width. Names are sought in the table first, then in the U+2000
 * to U+200A range, then among the control codes, and the first match wins, so the tab keeps its
 * own name although it is a control character too.
 */
#include "text/invisible_characters.h"

#include <cstdio>

#include "text/utf8.h"

namespace tilemo {

namespace {

std::string CodeOf(char32_t character) {
  // Eight hexadecimal digits at most, with the prefix and the NUL, take 11 bytes, so any value
  // fits. Short codes are padded to four digits: 0x9 gives U+0009.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

// The characters that show nothing of their own, by name; control characters are named by
// their code alone.
struct KnownName {
  char32_t character;
  const char* japanese;
  const char* english;
};
constexpr KnownName kKnownNames[] = {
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

// DEL and the range after it count as well, up to 0x9F; the next code, 0xA0, is the no-break
// space.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

BlankWidth BlankWidthOf(char32_t character) {
  if (character == 0x3000) return BlankWidth::kFull;
  if (character == 0x0020 || character == 0x00A0 || (character >= 0x2000 && character <= 0x200A) ||
      character == 0x202F || character == 0x205F) {
    return BlankWidth::kHalf;
  }
  return BlankWidth::kNone;
}

std::optional<InvisibleName> NameOfInvisible(std::string_view character) {
  std::size_t end = 0;
  // NextUtf8 reads its first byte unchecked, so an empty text must be caught before the call.
  const char32_t first = character.empty() ? kNoCharacter : NextUtf8(character, end);
  // end is where the first character stopped; "ab" stops at 1 of 2 bytes and so gets no name.
  if (first == kNoCharacter || end != character.size()) return std::nullopt;
  for (const KnownName& name : kKnownNames) {
    if (name.character == first) return InvisibleName{name.japanese, std::string(name.english) + " " + CodeOf(first)};
  }
  // The spaces of U+2000 to U+200A differ only in width: one name serves them all.
  if (first >= 0x2000 && first <= 0x200A) {
    return InvisibleName{"\xe7\xa9\xba\xe7\x99\xbd", "space " + CodeOf(first)};  // 空白
  }
  if (IsControl(first)) {
    return InvisibleName{"\xe5\x88\xb6\xe5\xbe\xa1\xe6\x96\x87\xe5\xad\x97 " + CodeOf(first),  // 制御文字
                         "control character " + CodeOf(first)};
  }
  return std::nullopt;
}

}  // namespace tilemo
