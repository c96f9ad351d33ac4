// The characters that a display shows as nothing, from the Unicode tables
// (scripts/make-ignorable-table.py writes the table).
#pragma once

#include "text/code_range.h"

namespace tilemo {

/// Unicode's Default_Ignorable_Code_Point: variation selectors, joiners, the soft hyphen, the
/// byte order mark, tags and the like, which are drawn as nothing even where a font has a
/// glyph for them (such a glyph is a stand-in box, not the character).
bool IsDefaultIgnorable(char32_t character);

}  // namespace tilemo
