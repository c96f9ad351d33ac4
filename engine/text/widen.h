// Half-width input made full-width, so that "Hello" or ｶﾞ can be drawn with a full-width font.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tilemo {

/// A text after widening, and where each of its characters came from.
struct WidenedText {
  std::string text;  ///< code page 932, or UTF-8 from WidenHalfWidthUtf8
  /// For each character of text, the 0-based position of the first character it was made from
  /// in the text as typed (ｶﾞ, two characters typed, becomes one ガ).
  std::vector<std::size_t> typedPosition;
};

/// Rewrites the half-width characters of a code page 932 text as their full-width forms: ASCII
/// 0x21-0x7E as U+FF01-U+FF5E, the space as U+3000, and half-width katakana as full-width
/// katakana, a following ﾞ or ﾟ combined with the kana where a combined form exists (ｶﾞ is ガ).
/// Double-byte characters and every other byte are kept as they are.
WidenedText WidenHalfWidth(const std::string& cp932);

/// The same for a UTF-8 text: ASCII and the half-width katakana U+FF61-U+FF9F are widened as
/// above (giving the UTF-8 of the same full-width characters); every other character, and
/// malformed bytes, are kept as they are.
WidenedText WidenHalfWidthUtf8(const std::string& utf8);

}  // namespace tilemo
