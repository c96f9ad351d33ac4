// The columns a fixed-pitch display gives each character, from the Unicode tables
// (scripts/make-width-table.py writes the table).
#pragma once

namespace tilemo {

/// A run of code points, both ends included.
struct CodeRange {
  char32_t first;
  char32_t last;
};

/// 0 for marks and format characters, 2 for East Asian Wide and Fullwidth characters (emoji
/// included), 1 for everything else, East Asian Ambiguous included.
int TableColumns(char32_t character);

}  // namespace tilemo
