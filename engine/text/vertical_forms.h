// How vertical text (縦書き) sets the characters that horizontal text sets otherwise.
#pragma once

namespace tilemo {

/// The vertical presentation form of a character (U+FE10-FE19, U+FE30-FE4F), which a font
/// may draw as vertical text sets the character; 0 for none.
char32_t VerticalPresentationForm(char32_t c);

/// Whether vertical text turns a character a quarter clockwise when the font has no vertical
/// form of it: the brackets and parentheses, the dashes, the ellipses, the long vowel mark and
/// the wave dashes, which run along the line of writing.
bool TurnsInVerticalText(char32_t c);

/// Whether vertical text sets a character in the upper right of its cell instead of the lower
/// left: the ideographic comma and full stop, the full-width comma and full stop, and the
/// small kana.
bool SetsUpperRightInVerticalText(char32_t c);

}  // namespace tilemo
