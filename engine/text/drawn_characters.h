// A line's characters as their glyphs are looked up, each remembering where it was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"

namespace tilemo {

/// The characters of a UTF-8 line that get glyphs: canonical pairs composed as NFC composes
/// them (か and U+3099 become が), then the default-ignorable characters taken out. Each drawn
/// character stands at the place of the first typed character it came from.
struct DrawnCharacters {
  /// From this drawn character on, the typed place is `ahead` places further.
  struct Shift {
    std::size_t drawn;
    std::size_t ahead;
  };

  std::string utf8;           ///< the characters; a malformed sequence as the lone byte 0xFF
  std::size_t count = 0;      ///< how many characters utf8 holds
  std::vector<Shift> shifts;  ///< ascending; none while the drawn places are the typed ones

  /// The place (0-based) in the typed line of the drawn character at `drawn`.
  std::size_t TypedPlace(std::size_t drawn) const;
  /// The first drawn character typed at `typed` or after it; count when there is none.
  std::size_t FirstDrawnFrom(std::size_t typed) const;
};

/// The drawn characters of a line. Nothing composes across a typed place in `apart`
/// (ascending): lines joined into one keep apart. A malformed sequence (as NextUtf8 reads it)
/// stays one character that composes with nothing. Claims from the budget what it keeps.
DrawnCharacters CharactersToDraw(std::string_view utf8, const std::vector<std::size_t>& apart,
                                 MemoryBudget& budget);

}  // namespace tilemo
