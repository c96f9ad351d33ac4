// The status messages of a conversion request and its default cells, as code page 932 bytes,
// kept in one place.
#pragma once

#include "core/conversion.h"

namespace tilemo::messages {

// Status messages of a conversion request.
/// 変換する文字列が入力されていません。 (no text to convert has been entered)
inline constexpr char kNoSourceText[] =
    "\x95\xcf\x8a\xb7\x82\xb7\x82\xe9\x95\xb6\x8e\x9a\x97\xf1\x82\xaa\x93\xfc\x97\xcd"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";
/// 全角で入力してください。 (please enter full-width characters)
inline constexpr char kNotFullWidth[] =
    "\x91\x53\x8a\x70\x82\xc5\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3"
    "\x82\xa2\x81\x42";
/// 文字が入力されていません。 (no foreground cell has been entered)
inline constexpr char kNoForeground[] =
    "\x95\xb6\x8e\x9a\x82\xaa\x93\xfc\x97\xcd\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
/// 背景が入力されていません。 (no background cell has been entered)
inline constexpr char kNoBackground[] =
    "\x94\x77\x8c\x69\x82\xaa\x93\xfc\x97\xcd\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
/// 文字はシフトJISにある文字で入力してください。 (the ink cell has a character code page 932 lacks)
inline constexpr char kForegroundOutsideCp932[] =
    "\x95\xb6\x8e\x9a\x82\xcd\x83\x56\x83\x74\x83\x67\x4a\x49\x53\x82\xc9\x82\xa0\x82"
    "\xe9\x95\xb6\x8e\x9a\x82\xc5\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82"
    "\xb3\x82\xa2\x81\x42";
/// 背景はシフトJISにある文字で入力してください。 (the blank cell has a character code page 932 lacks)
inline constexpr char kBackgroundOutsideCp932[] =
    "\x94\x77\x8c\x69\x82\xcd\x83\x56\x83\x74\x83\x67\x4a\x49\x53\x82\xc9\x82\xa0\x82"
    "\xe9\x95\xb6\x8e\x9a\x82\xc5\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82"
    "\xb3\x82\xa2\x81\x42";
/// フォントが選択されていません。 (no font is selected)
inline constexpr char kNoFontSelected[] =
    "\x83\x74\x83\x48\x83\x93\x83\x67\x82\xaa\x91\x49\x91\xf0\x82\xb3\x82\xea\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";
/// 文字がフォントファイルにありません。 (the first character is not in the font file)
inline constexpr char kCharacterNotInFont[] =
    "\x95\xb6\x8e\x9a\x82\xaa\x83\x74\x83\x48\x83\x93\x83\x67\x83\x74\x83\x40\x83\x43"
    "\x83\x8b\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";

// The default cells of a request.
/// ■ (black square)
inline constexpr char kDefaultForeground[] = "\x81\xa1";
/// □ (white square)
inline constexpr char kDefaultBackground[] = "\x81\xa0";

}  // namespace tilemo::messages

namespace tilemo {

/// The status message of a refusal (code page 932); none for kNone.
inline const char* StatusMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone: break;
    case Refusal::kNoText: return messages::kNoSourceText;
    case Refusal::kNotFullWidth: return messages::kNotFullWidth;
    case Refusal::kNoForeground: return messages::kNoForeground;
    case Refusal::kNoBackground: return messages::kNoBackground;
    case Refusal::kForegroundOutsideForm: return messages::kForegroundOutsideCp932;
    case Refusal::kBackgroundOutsideForm: return messages::kBackgroundOutsideCp932;
    case Refusal::kNoFont: return messages::kNoFontSelected;
    case Refusal::kNotInFont: return messages::kCharacterNotInFont;
  }
  return "";
}

/// A refusal's status message in English, for readers outside Japanese (ASCII); none for kNone.
/// A line of the glyph-name form is refused when its first character is not in the font, any
/// other line when none of its characters is.
inline const char* StatusInEnglish(Refusal refusal, TextForm form) {
  switch (refusal) {
    case Refusal::kNone: break;
    case Refusal::kNoText: return "No text to draw has been entered.";
    case Refusal::kNotFullWidth: return "Enter full-width characters.";
    case Refusal::kNoForeground: return "No ink cell has been entered.";
    case Refusal::kNoBackground: return "No blank cell has been entered.";
    case Refusal::kForegroundOutsideForm: return "The ink cell has a character Shift-JIS lacks.";
    case Refusal::kBackgroundOutsideForm: return "The blank cell has a character Shift-JIS lacks.";
    case Refusal::kNoFont: return "No font has been chosen.";
    case Refusal::kNotInFont:
      return form == TextForm::kShiftJisFullWidth ? "The first character is not in the font file."
                                                   : "None of the characters is in the font.";
  }
  return "";
}

}  // namespace tilemo
