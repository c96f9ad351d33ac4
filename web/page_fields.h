// The fields of how outline fonts are drawn, as typed on the page: the pixel size and the cells
// of grey art, read by tilemo's --size and --shades rules, with the page's messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shapes/art_shape.h"

namespace tilemo::web {

/// The most characters a block takes: the most tilemo --wrap takes.
inline constexpr std::size_t kMostWrapCharacters = 1000000000;

/// The size field's pixel size: a whole number of pixels, kLeastOutlinePixelSize to
/// kMostOutlinePixelSize as outline fonts are drawn. Returns the status that refuses it, or the
/// empty text.
std::string ReadPixelSize(std::string_view typed, int& size);

/// The characters-per-block field, as tilemo --wrap counts them: a whole number up to
/// kMostWrapCharacters, 0 for no blocks. Returns the status that refuses it (empty, negative or
/// not whole), or the empty text.
std::string ReadWrap(std::string_view typed, std::size_t& wrap);

/// The shade field's cells, blank first and ink last, split as --shades splits them. Returns
/// the status that refuses them (fewer than two cells), or the empty text.
std::string ReadShades(std::string_view typed, std::vector<std::string>& shades);

/// The packing control's value as tilemo --pack names it (half, quad, braille); anything else
/// is none.
Packing ReadPacking(std::string_view typed);

}  // namespace tilemo::web
