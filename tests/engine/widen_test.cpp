/*
 * Checks the widening of half-width text to full width, in code page 932 bytes and in UTF-8. Each
 * table row holds the typed text, the widened text and, for each character of the result, the
 * index of the typed character it starts from. A last test sweeps printable ASCII for bytes left
 * without a wide form.
 */
#include "text/widen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

// Texts are code page 932 bytes.
TEST(Widen, HalfWidthBecomesFullWidthAndPositionsCountWhatWasTyped) {
  struct Case {
    const char* what;
    std::string typed;
    std::string wide;
    std::vector<std::size_t> typedPosition;
  };
  // Positions count characters, not bytes: in the second row a kana and its mark are typed
  // characters 0 and 1 and become one, so the next starts at 2. Literals such as "\x82\xa0" "a"
  // are split because a hex escape would otherwise take the letter as another digit.
  const Case cases[] = {
      {"ASCII letters, digit and space", "Ab 1", "\x82\x60\x82\x82\x81\x40\x82\x50", {0, 1, 2, 3}},
      {"voiced kana combine", "\xb6\xde\xb6\xde\x87\x40", "\x83\x4b\x83\x4b\x87\x40", {0, 2, 4}},
      {"semi-voiced and the one exception", "\xca\xdf\xb3\xde", "\x83\x70\x83\x94", {0, 2}},
      {"a mark that does not combine stands alone", "\xb1\xde", "\x83\x41\x81\x4a", {0, 1}},
      {"double-byte characters are kept", "\x82\xa0" "a\x8a\xbf", "\x82\xa0\x82\x81\x8a\xbf", {0, 1, 2}},
      {"quotes become the closing quotes", "\"'", "\x81\x68\x81\x66", {0, 1}},
      {"other bytes are kept", "\x80\x7f", "\x80\x7f", {0, 1}},
      {"a lone lead byte at the end is kept", "a\x82", "\x82\x81\x82", {0, 1}},
      {"empty", "", "", {}},
  };
  for (const Case& c : cases) {
    const WidenedText widened = WidenHalfWidth(c.typed);
    EXPECT_EQ(widened.text, c.wide) << c.what;
    EXPECT_EQ(widened.typedPosition, c.typedPosition) << c.what;
  }
}

// UTF-8 texts: the same widening, with characters code page 932 lacks kept in their places.
TEST(Widen, Utf8TextsWidenTheSameAndKeepEveryOtherCharacter) {
  struct Case {
    const char* what;
    std::string typed;
    std::string wide;
    std::vector<std::size_t> typedPosition;
  };
  // A character of several bytes still takes one position, and so does a malformed byte: "b" after
  // "a\xff" is at 2.
  const Case cases[] = {
      {"letters and a space", "Ab 1", "Ａｂ　１", {0, 1, 2, 3}},
      {"half-width kana combine across the run", "ｶﾞｶﾞ①", "ガガ①", {0, 2, 4}},
      {"characters without a one-byte form split the runs", "a한b😀ﾊﾟ", "ａ한ｂ😀パ", {0, 1, 2, 3, 4}},
      {"the backslash and tilde of ASCII", "\\~", "＼～", {0, 1}},
      {"malformed bytes are kept as they are", "a\xff" "b", "ａ\xffｂ", {0, 1, 2}},
      {"empty", "", "", {}},
  };
  for (const Case& c : cases) {
    const WidenedText widened = WidenHalfWidthUtf8(c.typed);
    EXPECT_EQ(widened.text, c.wide) << c.what;
    EXPECT_EQ(widened.typedPosition, c.typedPosition) << c.what;
  }
}

TEST(Widen, EveryPrintableAsciiByteHasADoubleByteForm) {
  for (int byte = 0x20; byte <= 0x7e; ++byte) {
    const std::string wide = WidenHalfWidth(std::string(1, static_cast<char>(byte))).text;
    ASSERT_EQ(wide.size(), 2u) << byte;
    // Double-byte lead bytes in code page 932 start at 0x81. The cast matters where char is
    // signed, as such a byte would compare as negative.
    EXPECT_GE(static_cast<unsigned char>(wide[0]), 0x81) << byte;
  }
}

}  // namespace
}  // namespace tilemo
