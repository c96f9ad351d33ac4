/*
 * Checks the way from Shift_JIS text to glyph keys: whether the text is wholly full-width, its
 * conversion in place to JIS bytes, and the splitting of those bytes into keys of four hex digits.
 * The conversion cases assert the full-width check first, then convert a copy and build keys from
 * it. Where the build allows it, global operator new is replaced to add up the bytes requested,
 * and the last test uses that to keep key building from growing with the square of the text.
 */
#include "text/shift_jis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Counts the bytes this program asks of operator new while a Counting object lives. A build with
// AddressSanitizer keeps the sanitizer's own operator new: replacing only some of its forms
// would pair one allocator's blocks with the other's release.
#if defined(__SANITIZE_ADDRESS__)
#define TILEMO_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test is nested because a compiler without
// that macro could not parse the call in a single condition.
#define TILEMO_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TILEMO_COUNTS_ALLOCATIONS
#define TILEMO_COUNTS_ALLOCATIONS 1
#endif

#if TILEMO_COUNTS_ALLOCATIONS
namespace allocation {
// Plain globals without locking, so the count is meaningful only while a single thread allocates.
std::size_t counted = 0;
bool counting = false;
// Starting resets the total, so these objects must not be nested: an inner one would clear the
// outer count and end it early.
class Counting {
 public:
  Counting() { counted = 0, counting = true; }
  ~Counting() { counting = false; }
  std::size_t bytes() const { return counted; }
};
}  // namespace allocation

// Adds up sizes as requested and takes nothing off when a block is freed, so it measures traffic,
// not peak use. A size of 0 becomes 1 because malloc(0) may return null, which would be mistaken
// for running out of memory.
void* operator new(std::size_t size) {
  if (allocation::counting) allocation::counted += size;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// Blocks come from malloc, so both forms of delete must hand them to free; the compiler may call
// either one.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace tilemo {
namespace {

struct FullWidthCase {
  const char* what;
  std::string text;
  bool fullWidth;
};

TEST(IsFullWidthText, AcceptsOnlyDoubleByteCharactersOfTheJisArea) {
  // A literal is split after a hex escape when a hex digit follows, as in "\xa0" "1", or the
  // escape would take in the 1. Texts holding a NUL are given with their length, since they would
  // otherwise end there.
  const FullWidthCase cases[] = {
      {"empty", "", false},
      {"あい", "\x82\xa0\x82\xa2", true},
      {"one character", "\x88\x9f", true},
      {"aあ", "a\x82\xa0", false},
      {"あ1", "\x82\xa0" "1", false},
      {"lone lead byte at the end", "\x82\xa0\x82", false},
      {"lone lead byte only", "\x82", false},
      {"user-defined lead 0xF0", "\xf0\x40", false},
      {"lead 0xEF is still accepted", "\xef\xfc", true},
      {"lead 0xA0", "\xa0\x40", false},
      {"lead 0x80", "\x80\x40", false},
      {"half-width katakana lead", "\xb1\x82\xa0", false},
      {"trail 0x7F", "\x81\x7f", false},
      {"trail 0xFD", "\x81\xfd", false},
      {"trail 0x3F", "\x81\x3f", false},
      {"trail 0x40", "\x81\x40", true},
      {"ｂ: trail that is itself a lead value", "\x82\x82", true},
      {"vendor addition ①", "\x87\x40", true},
      {"unassigned 85 40", "\x85\x40", true},
      {"embedded NUL after a character", std::string("\x82\xa0\0\x82\xa0", 5), false},
      {"NUL as trail", std::string("\x82\0", 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFullWidthText(c.text), c.fullWidth) << c.what;
}

struct KeyCase {
  const char* what;
  std::string sjis;
  std::vector<std::string> keys;
};

// Keys are the two JIS bytes in lowercase hex. A trail of 0x9E still belongs to the first row of
// its lead (81 9E gives 217e), while 0x9F opens the next (81 9F gives 2221); the cases sit on both
// sides of such steps.
TEST(ShiftJisToJis, GivesTheJisX0208KeysOfEveryBoundaryCase) {
  const KeyCase cases[] = {
      {"あい", "\x82\xa0\x82\xa2", {"2422", "2424"}},
      {"亜", "\x88\x9f", {"3021"}},
      {"ideographic space", "\x81\x40", {"2121"}},
      {"■", "\x81\xa1", {"2223"}},
      {"□", "\x81\xa0", {"2222"}},
      {"漢字: lowercase letters", "\x8a\xbf\x8e\x9a", {"3441", "3b7a"}},
      {"× just below 0x7F", "\x81\x7e", {"215f"}},
      {"÷ just above 0x7F", "\x81\x80", {"2160"}},
      {"◇ trail 0x9E", "\x81\x9e", {"217e"}},
      {"◆ trail 0x9F starts the next row", "\x81\x9f", {"2221"}},
      {"◯ highest trail", "\x81\xfc", {"227e"}},
      {"ｂ", "\x82\x82", {"2362"}},
      {"滌 end of the first lead range", "\x9f\xfc", {"5e7e"}},
      {"漾 start of the second lead range", "\xe0\x40", {"5f21"}},
      {"① vendor addition", "\x87\x40", {"2d21"}},
      {"unassigned 85 40", "\x85\x40", {"2921"}},
      {"unassigned EF FC", "\xef\xfc", {"7e7e"}},
      {"repeats keep their order", "\x82\xa0\x82\xa2\x82\xa0", {"2422", "2424", "2422"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(IsFullWidthText(c.sjis)) << c.what;
    // The conversion overwrites its argument, so it works on a copy. Two bytes become two bytes,
    // hence the unchanged size.
    std::string text = c.sjis;
    ShiftJisToJis(text);
    EXPECT_EQ(text.size(), c.sjis.size()) << c.what;
    EXPECT_EQ(MakeGlyphKeys(text), c.keys) << c.what;
  }
}

TEST(MakeGlyphKeys, WritesSmallBytesWithoutLeadingZerosAndDropsAnIncompleteGroup) {
  // "%x" of 0x05 is one digit, so the groups of four shift: 05 21 22 -> "52122" -> one key.
  EXPECT_EQ(MakeGlyphKeys(std::string("\x05\x21\x22", 3)), std::vector<std::string>{"5212"});
  EXPECT_TRUE(MakeGlyphKeys("").empty());
  // Three bytes give six digits: one whole key, and a remainder of two that is dropped.
  EXPECT_EQ(MakeGlyphKeys("\x24\x22\x24"), std::vector<std::string>{"2422"});
}

#if TILEMO_COUNTS_ALLOCATIONS
TEST(MakeGlyphKeys, AllocatesInProportionToTheText) {
  // Building the digit string by appending to copies of itself, as "%s%x" reads, would allocate
  // some n² bytes: 2 GB for 32,767 characters. The bytes asked of operator new are counted.
  std::string text;
  for (int i = 0; i < 32767; ++i) text += "\x24\x22";
  // Counting starts after the text is built, so only the work of MakeGlyphKeys is measured.
  allocation::Counting counting;
  const auto keys = MakeGlyphKeys(text);
  // Read before the assertions, whose own allocations would otherwise be added.
  const std::size_t allocated = counting.bytes();
  ASSERT_EQ(keys.size(), 32767u);
  EXPECT_EQ(keys.back(), "2422");
  // The text is 65,534 bytes, so the limit is about 4 MB: ample room for one string per key, yet
  // far below quadratic growth.
  EXPECT_LE(allocated, 64 * text.size()) << allocated << " bytes allocated";
}
#endif

}  // namespace
}  // namespace tilemo
