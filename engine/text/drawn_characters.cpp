#include "text/drawn_characters.h"

#include <algorithm>
#include <iterator>

#include "text/canonical_composition.h"
#include "text/canonical_composition_table.h"
#include "text/default_ignorable.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

// Stands for a malformed sequence in the drawn text: NextUtf8 reads the lone byte as one
// malformed sequence, so two of them side by side stay two, and no bytes around them can join
// them into a character.
constexpr char kMalformed = '\xff';

// A character and its place in the typed line.
struct Typed {
  char32_t character;
  std::size_t place;
};

// The canonical composition algorithm of UAX #15 over a stream of characters: the last
// starter is held while later marks may still compose with it, with the marks after it that
// did not; both are written out once a new starter comes.
class Composer {
 public:
  Composer(DrawnCharacters& drawn, MemoryBudget& budget) : drawn_(drawn), budget_(budget) {}

  void Add(Typed next) {
    const int nextClass = next.character == kNoCharacter ? 0 : CombiningClass(next.character);
    if (holding_ && starter_.character != kNoCharacter && next.character != kNoCharacter) {
      // A mark is blocked from the starter by a mark between them of the same class or a
      // higher one; a starter, by any mark between them.
      const bool blocked = !marks_.empty() && (nextClass == 0 || highestClass_ >= nextClass);
      const char32_t composed = blocked ? kNoCharacter : CanonicalComposite(starter_.character, next.character);
      if (composed != kNoCharacter) {
        starter_.character = composed;
        return;
      }
    }
    if (nextClass == 0) {
      Flush();
      starter_ = next;
      holding_ = true;
    } else if (!holding_) {
      Write(next);  // a mark with no starter before it composes with nothing
    } else {
      budget_.Claim(sizeof(Typed));
      marks_.push_back(next);
      highestClass_ = std::max(highestClass_, nextClass);
    }
  }

  /// Writes out what is held: nothing composes across this point.
  void Flush() {
    if (holding_) Write(starter_);
    for (const Typed& mark : marks_) Write(mark);
    holding_ = false;
    marks_.clear();
    highestClass_ = 0;
  }

 private:
  void Write(Typed typed) {
    if (typed.character != kNoCharacter && IsDefaultIgnorable(typed.character)) return;
    const std::size_t place = drawn_.count++;
    const std::size_t ahead = typed.place - place;
    if (ahead != (drawn_.shifts.empty() ? 0 : drawn_.shifts.back().ahead)) {
      budget_.Claim(sizeof(DrawnCharacters::Shift));
      drawn_.shifts.push_back({place, ahead});
    }
    if (typed.character == kNoCharacter) {
      drawn_.utf8 += kMalformed;
    } else {
      AppendUtf8(drawn_.utf8, typed.character);
    }
  }

  DrawnCharacters& drawn_;
  MemoryBudget& budget_;
  bool holding_ = false;
  Typed starter_{};
  std::vector<Typed> marks_;  // after the starter, not composed with it, in their order
  int highestClass_ = 0;      // among marks_
};

}  // namespace

std::size_t DrawnCharacters::TypedPlace(std::size_t drawn) const {
  const auto after = std::upper_bound(shifts.begin(), shifts.end(), drawn,
                                      [](std::size_t place, const Shift& shift) { return place < shift.drawn; });
  return drawn + (after == shifts.begin() ? 0 : std::prev(after)->ahead);
}

std::size_t DrawnCharacters::FirstDrawnFrom(std::size_t typed) const {
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (TypedPlace(middle) < typed) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

DrawnCharacters CharactersToDraw(std::string_view utf8, const std::vector<std::size_t>& apart,
                                 MemoryBudget& budget) {
  DrawnCharacters drawn;
  // Composing never lengthens the text: a composite's UTF-8 is no longer than its pair's.
  budget.Claim(utf8.size());
  drawn.utf8.reserve(utf8.size());
  Composer composer(drawn, budget);
  auto nextApart = apart.begin();
  std::size_t place = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++place) {
    const char32_t c = NextUtf8(utf8, pos);
    while (nextApart != apart.end() && *nextApart < place) ++nextApart;
    if (nextApart != apart.end() && *nextApart == place) composer.Flush();
    composer.Add({c, place});
  }
  composer.Flush();
  return drawn;
}

}  // namespace tilemo
