/*
 * Turns glyph names into 16-bit keys and finds their glyph numbers in a hash table with linear
 * probing.
 */
#include "fonts/glyph_name_index.h"

namespace tilemo {

int GlyphNameValue(std::string_view name) {
  if (name.size() < 4) return -1;
  int value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = name[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return -1;  // names are compared exactly: uppercase letters never match a key
    // For "3042" value runs 3, 48, 772, 12354; characters after the fourth are ignored.
    value = value * 16 + digit;
  }
  return value;
}

GlyphNameIndex::GlyphNameIndex(std::size_t expectedNames) {
  // Half the entries stay free while no more names are added than expected, and the probe loops
  // need a free one to stop; 20 names give 64 entries.
  std::size_t size = 16;
  while (size < 2 * expectedNames && size < 2 * 0x10000) size *= 2;
  mask_ = size - 1;
  entries_.resize(size);
}

// value must not be -1, the mark of a free entry.
std::uint32_t GlyphNameIndex::FindOrAdd(int value, std::uint32_t next) {
  std::size_t at = Hash(value);
  while (entries_[at].value != value && entries_[at].value != -1) at = (at + 1) & mask_;
  if (entries_[at].value == -1) entries_[at] = {value, next};
  return entries_[at].glyph;
}

std::uint32_t GlyphNameIndex::Find(int value) const {
  for (std::size_t at = Hash(value);; at = (at + 1) & mask_) {
    if (entries_[at].value == value) return entries_[at].glyph;
    if (entries_[at].value == -1) return kNoGlyph;
  }
}

}  // namespace tilemo
