// How a line's art is shaped for where it goes: margins trimmed, pixels packed into block or
// braille characters, characters set top to bottom.
#pragma once

namespace tilemo {

/// How pixels become characters.
enum class Packing {
  kNone,     ///< one cell a pixel
  kHalf,     ///< two pixel rows a character: █ ▀ ▄ and space
  kQuad,     ///< 2×2 pixels a character, from the quadrant block elements
  kBraille,  ///< 2×4 pixels a character, from the braille patterns
};

/// The shape asked for; the default is the art as it has always been.
struct ArtShape {
  bool trim = false;                  ///< each block without its blank outer rows and columns
  Packing packing = Packing::kNone;   ///< how pixels become characters
  bool vertical = false;              ///< a line's characters top to bottom, its blocks right to left

  /// True when the art is shaped at all.
  bool Any() const { return trim || packing != Packing::kNone || vertical; }
};

}  // namespace tilemo
