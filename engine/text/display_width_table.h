// The columns a fixed-pitch display gives each character, from the Unicode tables
// (scripts/make-width-table.py writes the table).
#pragma once

#include "text/code_range.h"

namespace tilemo {

/// 0 for marks and format characters, 2 for East Asian Wide and Fullwidth characters (emoji
/// included), 1 for everything else, East Asian Ambiguous included.
int TableColumns(char32_t character);

/// The East Asian Ambiguous characters of 1 column (■ □ ○ ①, Greek, Cyrillic, private use):
/// 2 columns in a terminal set to draw them wide.
bool IsEastAsianAmbiguous(char32_t character);

}  // namespace tilemo
