#include "text/canonical_composition.h"

#include "text/canonical_composition_table.h"

namespace tilemo {

namespace {

// The Hangul syllables are composed by arithmetic, as the Unicode Standard (section 3.12)
// defines them, not listed in the data.
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kLeadingFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailingBefore = 0x11A7;  // one before the first trailing consonant
constexpr char32_t kLeadingCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28;       // with "none"
constexpr char32_t kSyllableCount = kLeadingCount * kVowelCount * kTrailingCount;

char32_t HangulComposite(char32_t first, char32_t second) {
  if (first >= kLeadingFirst && first < kLeadingFirst + kLeadingCount && second >= kVowelFirst &&
      second < kVowelFirst + kVowelCount) {
    return kSyllableFirst + ((first - kLeadingFirst) * kVowelCount + (second - kVowelFirst)) * kTrailingCount;
  }
  if (first >= kSyllableFirst && first < kSyllableFirst + kSyllableCount &&
      (first - kSyllableFirst) % kTrailingCount == 0 && second > kTrailingBefore &&
      second < kTrailingBefore + kTrailingCount) {
    return first + (second - kTrailingBefore);
  }
  return kNoCharacter;
}

}  // namespace

char32_t CanonicalComposite(char32_t first, char32_t second) {
  const char32_t hangul = HangulComposite(first, second);
  return hangul != kNoCharacter ? hangul : TableComposite(first, second);
}

}  // namespace tilemo
