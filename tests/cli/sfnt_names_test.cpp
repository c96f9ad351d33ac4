/*
 * Checks how raw name records of a font become text and then a list of family names.
 * NameRecordText is tried on single records given as bytes, where anything it cannot decode must
 * give no text at all, not a partial one. FamilyNames is given a shuffled set and must choose,
 * order and thin out the names.
 */
#include "sfnt_names.h"

#include <gtest/gtest.h>

namespace tilemo::cli {
namespace {

// Takes a list of bytes and not a literal, because UTF-16BE text is full of NULs, at which a plain
// C string would end.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(NameRecordText, DecodesUtf16BeAndAsciiAndRefusesTheRest) {
  struct Case {
    const char* what;
    NameRecord record;
    std::optional<std::string> text;
  };
  // The surrogate pair D83D DE42 decodes as 0x10000 + (0x3D << 10) + 0x242 = 0x1F642.
  const Case cases[] = {
      {"Windows, Unicode BMP", {3, 1, 0x0411, 1, Bytes({0x00, 'I', 0x30, 0xB4, 0x30, 0xB7})}, "Iゴシ"},
      {"Unicode platform", {0, 3, 0, 1, Bytes({0x00, 'A', 0xFF, 0x21})}, "AＡ"},
      {"a surrogate pair", {3, 10, 0x0409, 1, Bytes({0xD8, 0x3D, 0xDE, 0x42, 0x00, 'x'})}, "🙂x"},
      {"an odd length", {3, 1, 0x0409, 1, Bytes({0x00, 'A', 0x00})}, std::nullopt},
      {"a high surrogate alone", {3, 1, 0x0409, 1, Bytes({0xD8, 0x3D, 0x00, 'x'})}, std::nullopt},
      {"a high surrogate at the end", {3, 1, 0x0409, 1, Bytes({0x00, 'x', 0xD8, 0x3D})}, std::nullopt},
      {"a low surrogate alone", {3, 1, 0x0409, 1, Bytes({0xDE, 0x42})}, std::nullopt},
      {"NUL", {3, 1, 0x0409, 1, Bytes({0x00, 'A', 0x00, 0x00})}, std::nullopt},
      {"Macintosh Roman, ASCII", {1, 0, 0, 1, "Osaka"}, "Osaka"},
      {"Macintosh Roman beyond ASCII", {1, 0, 0, 1, "Caf\x8E"}, std::nullopt},
      {"Macintosh Japanese", {1, 1, 11, 1, "\x83\x53"}, std::nullopt},
      {"Windows Shift-JIS", {3, 2, 0x0411, 1, Bytes({0x83, 0x53})}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameRecordText(c.record), c.text) << c.what;
  }
}

NameRecord Windows(std::uint16_t language, std::uint16_t nameId, const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // High byte first, as the records hold UTF-16BE: U+30B4 becomes 30 B4.
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return {3, 1, language, nameId, bytes};
}

TEST(FamilyNames, TypographicFirstEnglishFirstEachOnce) {
  const std::vector<NameRecord> records = {
      Windows(0x0411, 1, u"游ゴシック Light"),
      Windows(0x0409, 4, u"Yu Gothic Light"),  // the full name: no family
      Windows(0x0409, 1, u"Yu Gothic Light"),
      Windows(0x0411, 16, u"游ゴシック"),
      Windows(0x0409, 16, u"Yu Gothic"),
      {1, 0, 0, 1, "YU GOTHIC LIGHT"},            // the same name in other capitals
      Windows(0x0409, 1, u""),
  };
  // Name ID 16 goes before 1, and within each ID English (0x0409) before Japanese (0x0411),
  // whatever the order of the records. The name in capitals and the empty one add no entry.
  EXPECT_EQ(FamilyNames(records),
            (std::vector<std::string>{"Yu Gothic", "游ゴシック", "Yu Gothic Light", "游ゴシック Light"}));
}

}  // namespace
}  // namespace tilemo::cli
