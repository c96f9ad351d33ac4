// Canonical composition, as Unicode's NFC composes: a character and a mark that have one
// precomposed form (か and U+3099 to が, e and U+0301 to é), and Hangul jamo to syllables.
#pragma once

#include "text/utf8.h"

namespace tilemo {

/// The primary composite of two characters (the composition exclusions are none), or
/// kNoCharacter when they do not compose.
char32_t CanonicalComposite(char32_t first, char32_t second);

}  // namespace tilemo
