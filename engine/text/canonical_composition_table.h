// What canonical composition needs from the Unicode tables: the combining classes and the
// pairs that compose (scripts/make-composition-table.py writes the table).
#pragma once

#include "text/utf8.h"

namespace tilemo {

/// The canonical combining class: 0 for a starter (a base character), else the mark's class,
/// which decides whether a mark between a base and a later mark keeps the two apart.
int CombiningClass(char32_t character);

/// The primary composite of the pair in the table (every one but the Hangul syllables), or
/// kNoCharacter when the two do not compose.
char32_t TableComposite(char32_t first, char32_t second);

}  // namespace tilemo
