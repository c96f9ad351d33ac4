// Colours of art for where it is posted: parsed from what people type, and the inks of each
// character drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilemo {

/// A colour of 8 bits a channel.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
  bool operator!=(const Rgb& other) const { return !(*this == other); }
};

/// `#rgb`, `#rrggbb` or a CSS colour name (any case); none for anything else.
std::optional<Rgb> ParseColor(std::string_view text);

/// The colour as `#rrggbb`.
std::string HexColor(Rgb color);

/// Hue k of `count` around the colour wheel, starting at red, fully saturated and bright.
Rgb RainbowColor(std::size_t k, std::size_t count);

/// The nearest colour of the 256-colour terminal palette (its 6 × 6 × 6 cube and its 24 greys).
std::uint8_t NearestPaletteColor(Rgb color);

/// The colours the art is drawn in.
struct InkPalette {
  std::vector<Rgb> inks{Rgb{}};         ///< at least one: each character the next in turn
  std::vector<std::uint16_t> inkOf;     ///< each character's (as drawn) ink; empty: all the first
  bool inkGiven = false;                ///< false: the default ink (black, or a terminal's own)
  std::optional<Rgb> blank;             ///< none: no colour (transparent, or a terminal's own)

  /// The ink of the character (index as drawn) that drew a pixel.
  Rgb InkOf(std::uint32_t drawer) const {
    return drawer < inkOf.size() ? inks[inkOf[drawer]] : inks.front();
  }
};

}  // namespace tilemo
