// Half-width input made full-width, so that "Hello" or ｶﾞ can be drawn with a full-width font.
#pragma once

#include <string>

namespace tilemo::cli {

/// Rewrites the half-width characters of a code page 932 text as their full-width forms: ASCII
/// 0x21-0x7E as U+FF01-U+FF5E, the space as U+3000, and half-width katakana as full-width
/// katakana, a following ﾞ or ﾟ combined with the kana where a combined form exists (ｶﾞ is ガ).
/// Double-byte characters and every other byte are kept as they are.
std::string WidenHalfWidth(const std::string& cp932);

}  // namespace tilemo::cli
