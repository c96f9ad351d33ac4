// The characters that show nothing of their own: the spaces a line draws as blank pixels when
// no font has them, and the names messages give such characters, which would otherwise read as
// nothing at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilemo {

/// How wide a space is drawn when no font has a glyph for it.
enum class BlankWidth {
  kNone,  ///< no space: a character no font has is left out
  kHalf,  ///< half the line's full-width advance
  kFull,  ///< the full-width advance: the ideographic space
};

/// The blank width of Unicode's space separators: U+3000 full, U+0020, U+00A0, U+2000 to
/// U+200A, U+202F and U+205F half. The Ogham space mark U+1680 is none: it has ink.
BlankWidth BlankWidthOf(char32_t character);

/// A character that shows nothing, named in both languages of the messages.
struct InvisibleName {
  std::string japanese;  ///< "空白", or for a control character "制御文字 U+0007"
  std::string english;   ///< "space U+0020", "control character U+0007"
};

/// The name of one character (UTF-8, exactly one) that shows nothing of its own: a space, a
/// tab, a line or paragraph separator, a control character; none for any other character or
/// for text that is not one character.
std::optional<InvisibleName> NameOfInvisible(std::string_view character);

}  // namespace tilemo
