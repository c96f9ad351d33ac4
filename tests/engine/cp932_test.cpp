/*
 * Checks the conversions between Unicode and code page 932, first one character at a time, then
 * over whole strings. Several code page 932 codes can decode to one character, but encoding gives
 * just one of them, so the sweeps over the code range compare against the code the encoder prefers
 * rather than the code they began with. Hand-picked cases pin which copy wins, and what becomes of
 * malformed input in either direction.
 */
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "text/cp932_table.h"

namespace tilemo {
namespace {

// Codes are compared as text so that a failure shows 82A0 rather than 33440, and "none" where
// there is no code. Sixteen characters are ample for the eight digits of a 32-bit value.
std::string Hex(std::int32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(code));
  return code == kNoCode ? "none" : text;
}

struct CodeCase {
  const char* what;
  char32_t character;
  std::int32_t code;
};

// Where a character has several codes, the cases fix the order of preference: row 2 before NEC row
// 13, row 13 before IBM's rows, and IBM's rows before the NEC-selected ones. The user-defined area
// is linear: ten lead bytes, 0xF0 to 0xF9, of 188 trails each make 1880 characters, U+E000 to
// U+E757.
TEST(UnicodeToCp932, GivesWindowsCodesAndNoLookAlikes) {
  const CodeCase cases[] = {
      {"A", U'A', 0x41},
      {"backslash stays a backslash", U'\\', 0x5C},
      {"tilde stays a tilde", U'~', 0x7E},
      {"¥ has no form (no look-alike backslash)", U'\u00A5', kNoCode},
      {"‾ has no form (no look-alike tilde)", U'\u203E', kNoCode},
      {"half-width ｱ", U'\uFF71', 0xB1},
      {"half-width ﾟ, the last", U'\uFF9F', 0xDF},
      {"あ", U'\u3042', 0x82A0},
      {"÷: trail byte 0x80", U'\u00F7', 0x8180},
      {"×: trail byte 0x7E", U'\u00D7', 0x817E},
      {"～ FULLWIDTH TILDE", U'\uFF5E', 0x8160},
      {"〜 WAVE DASH, the other convention", U'\u301C', 0x8160},
      {"¬ and ￢ both", U'\u00AC', 0x81CA},
      {"￢", U'\uFFE2', 0x81CA},
      {"≒ from row 2, not the NEC row 13 copy", U'\u2252', 0x81E0},
      {"∵ from row 2", U'\u2235', 0x81E6},
      {"Ⅰ from NEC row 13, not the IBM copy", U'\u2160', 0x8754},
      {"ⅰ from IBM's rows, not the NEC-selected copy", U'\u2170', 0xFA40},
      {"纊 from IBM's rows, not the NEC-selected copy", U'\u7E8A', 0xFA5C},
      {"① NEC row 13", U'\u2460', 0x8740},
      {"first user-defined", U'\uE000', 0xF040},
      {"last user-defined", U'\uE757', 0xF9FC},
      {"beyond the user-defined area", U'\uE758', kNoCode},
      {"— EM DASH has no code page 932 form", U'\u2014', kNoCode},
      {"U+0080 is no character of the code page", U'\u0080', kNoCode},
      {"U+F8F0, Windows' stand-in for byte 0xA0", U'\uF8F0', kNoCode},
      {"beyond the BMP", U'\U0002000B', kNoCode},
      {"kNoCharacter", kNoCharacter, kNoCode},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(UnicodeToCp932(c.character)), Hex(c.code)) << c.what;
}

// The result is the seven-bit JIS form, 0x20 added to row and cell: あ, row 4 cell 2, is 0x2422.
// This lookup is not simply UnicodeToCp932 with the code rearranged: the em dash gets 0x213D here
// but has no code there, while vendor characters such as ① have a code there and none here.
TEST(UnicodeToJisX0208, AcceptsBothConventionsAndOnlyJisRows) {
  const CodeCase cases[] = {
      {"あ", U'\u3042', 0x2422},
      {"亜, first kanji", U'\u4E9C', 0x3021},
      {"熙, last of row 84", U'\u7199', 0x7426},
      {"ideographic space", U'\u3000', 0x2121},
      {"～", U'\uFF5E', 0x2141},
      {"〜", U'\u301C', 0x2141},
      {"∥", U'\u2225', 0x2142},
      {"‖", U'\u2016', 0x2142},
      {"－", U'\uFF0D', 0x215D},
      {"−", U'\u2212', 0x215D},
      {"―", U'\u2015', 0x213D},
      {"—", U'\u2014', 0x213D},
      {"￠", U'\uFFE0', 0x2171},
      {"¢", U'\u00A2', 0x2171},
      {"￡", U'\uFFE1', 0x2172},
      {"£", U'\u00A3', 0x2172},
      {"￢", U'\uFFE2', 0x224C},
      {"¬", U'\u00AC', 0x224C},
      {"÷", U'\u00F7', 0x2160},
      {"◯, the last cell of row 2's lead", U'\u25EF', 0x227E},
      {"Ａ", U'\uFF21', 0x2341},
      {"① is the vendors', not JIS X 0208", U'\u2460', kNoCode},
      {"纊 is IBM's", U'\u7E8A', kNoCode},
      {"user-defined", U'\uE000', kNoCode},
      {"half-width ｱ", U'\uFF71', kNoCode},
      {"ASCII A", U'A', kNoCode},
      {"¥", U'\u00A5', kNoCode},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(UnicodeToJisX0208(c.character)), Hex(c.code)) << c.what;
}

TEST(Cp932ToUnicode, EveryCodeComesBackOrGivesWayToWindowsOwnCode) {
  // Counts codes that decode, copies included, since it goes up before the round trip is looked
  // at. The total therefore changes if even one code gains or loses its character.
  std::size_t characters = 0;
  // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const char32_t character = Cp932ToUnicode(static_cast<std::uint16_t>(code));
    if (character == kNoCharacter) continue;
    ++characters;
    const std::int32_t back = UnicodeToCp932(character);
    if (back == static_cast<std::int32_t>(code)) continue;
    // A copy: the character's own code decodes to it too.
    ASSERT_NE(back, kNoCode) << Hex(static_cast<std::int32_t>(code));
    // For example, 0xED40 decodes to 纊, which encodes to 0xFA5C; that code must decode to 纊 again.
    EXPECT_EQ(Cp932ToUnicode(static_cast<std::uint16_t>(back)), character) << Hex(static_cast<std::int32_t>(code));
  }
  // ASCII, half-width katakana, the assigned double-byte codes and the user-defined area.
  EXPECT_EQ(characters, 128u + 63u + 7724u + 1880u);
}

struct DecodeCase {
  const char* what;
  std::string cp932;
  std::string utf8;
};

// How many bytes one replacement stands for depends on the second byte. A valid trail is consumed
// even if the pair is unassigned, so 0x85 0x40 gives one replacement; 0x7F is no trail, so after
// 0x81 it is kept as a character of its own. Pairing runs from the left: 0x82 0x82 0xA0 is ｂ and
// then a lone 0xA0.
TEST(Cp932ToUtf8, DecodesPairsAndReplacesWhatIsNoCharacter) {
  const DecodeCase cases[] = {
      {"ASCII with backslash and tilde", "a\\~", "a\\~"},
      {"あい", "\x82\xa0\x82\xa2", "あい"},
      {"÷: trail byte 0x80", "\x81\x80", "÷"},
      {"half-width ｱﾟ", "\xb1\xdf", "ｱﾟ"},
      {"NEC-selected 纊", "\xed\x40", "纊"},
      {"user-defined", "\xf0\x40", "\xee\x80\x80"},
      {"unassigned pair: one replacement", "\x85\x40" "a", "\xef\xbf\xbd" "a"},
      {"lead before a byte that is no trail", "\x82 a", "\xef\xbf\xbd a"},
      {"lead before a lead", "\x82\x82\xa0", "ｂ\xef\xbf\xbd"},
      {"lead at the end", "a\x82", "a\xef\xbf\xbd"},
      {"trail 0x7F", "\x81\x7f", "\xef\xbf\xbd\x7f"},
      {"bytes 0x80, 0xA0, 0xFD", "\x80\xa0\xfd", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"NUL kept", std::string("\0a", 2), std::string("\0a", 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.what;
}

// The expected places are offset and length in UTF-8 bytes, then the character: in "a¥b" the ¥ is
// at 1 and 2 bytes long.
struct EncodeCase {
  const char* what;
  std::string utf8;
  std::string cp932;
  std::vector<UnconvertedCharacter> unconverted;
};

// Malformed bytes are reported as kNoCharacter, while a well-formed character without a code keeps
// its value, as U+0080 does. A sequence cut short counts once for all its bytes, but the bytes of
// an overlong form or a surrogate count one by one, each with its own replacement.
TEST(Utf8ToCp932, ReportsEveryCharacterWithoutAForm) {
  const EncodeCase cases[] = {
      {"empty", "", "", {}},
      {"あ÷", "あ÷", "\x82\xa0\x81\x80", {}},
      {"¥ between letters", "a¥b", "a?b", {{1, 2, U'\u00A5'}}},
      {"‾ and an emoji", "‾😀", "??", {{0, 3, U'\u203E'}, {3, 4, U'\U0001F600'}}},
      {"cut-off sequence, then a letter", "\xe3\x81" "x", "?x", {{0, 2, kNoCharacter}}},
      {"overlong slash: two bytes, two places", "\xc0\xaf", "??", {{0, 1, kNoCharacter}, {1, 1, kNoCharacter}}},
      {"encoded surrogate", "\xed\xa0\x80", "???", {{0, 1, kNoCharacter}, {1, 1, kNoCharacter}, {2, 1, kNoCharacter}}},
      {"U+0080 has no form", "\xc2\x80", "?", {{0, 2, U'\u0080'}}},
  };
  for (const auto& c : cases) {
    const Cp932Text result = Utf8ToCp932(c.utf8, "?");
    EXPECT_EQ(result.bytes, c.cp932) << c.what;
    // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(result.unconverted.size(), c.unconverted.size()) << c.what;
    for (std::size_t i = 0; i < c.unconverted.size(); ++i) {
      EXPECT_EQ(result.unconverted[i].offset, c.unconverted[i].offset) << c.what;
      EXPECT_EQ(result.unconverted[i].length, c.unconverted[i].length) << c.what;
      EXPECT_EQ(result.unconverted[i].character, c.unconverted[i].character) << c.what;
    }
  }
  EXPECT_EQ(Utf8ToCp932("a¥", "").bytes, "a") << "an empty replacement leaves the character out";
}

// Starts at 0x8140, the first double-byte code, because the expected string is always built as two
// bytes, lead first.
TEST(Utf8ToCp932, EveryCodeRoundTripsThroughUtf8) {
  for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
    const char32_t character = Cp932ToUnicode(static_cast<std::uint16_t>(code));
    if (character == kNoCharacter) continue;
    std::string utf8;
    AppendUtf8(utf8, character);
    const std::int32_t back = UnicodeToCp932(character);
    // Built from the encoder's own choice, not from the loop's code: for 0xED40 the bytes expected
    // are FA 5C.
    const std::string expected{static_cast<char>(back >> 8), static_cast<char>(back & 0xFF)};
    EXPECT_EQ(Utf8ToCp932(utf8, "?").bytes, expected) << Hex(static_cast<std::int32_t>(code));
  }
}

}  // namespace
}  // namespace tilemo
