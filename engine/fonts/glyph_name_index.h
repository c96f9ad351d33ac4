// The wanted glyphs of a render, found by the 16-bit value of their four-digit names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tilemo {

/// Marks "no glyph" wherever a glyph number is expected.
inline constexpr std::uint32_t kNoGlyph = UINT32_MAX;

/// The value of a glyph name's first four characters when they are lowercase hexadecimal
/// digits (the form glyph keys take), or -1.
int GlyphNameValue(std::string_view name);

/// Open addressing over the 16-bit name values, sized to the text's distinct characters so a
/// short text pays for no table of every possible name.
class GlyphNameIndex {
 public:
  explicit GlyphNameIndex(std::size_t expectedNames);
  /// The glyph number of `value`, adding it as `next` when it is new.
  std::uint32_t FindOrAdd(int value, std::uint32_t next);
  /// The glyph number of `value`, or kNoGlyph.
  std::uint32_t Find(int value) const;

 private:
  struct Entry {
    std::int32_t value = -1;         // 16-bit name value; -1 marks a free entry
    std::uint32_t glyph = kNoGlyph;  // its glyph number
  };
  std::size_t Hash(int value) const {
    return (static_cast<std::uint32_t>(value) * 2654435761u >> 8) & mask_;
  }

  std::vector<Entry> entries_;
  std::size_t mask_;
};

}  // namespace tilemo
