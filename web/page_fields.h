// The fields of how outline fonts are drawn, as typed on the page: the pixel size and the cells
// of grey art, read by tilemo's --size and --shades rules, with the page's messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilemo::web {

/// The size field's pixel size: a whole number of pixels, kLeastOutlinePixelSize to
/// kMostOutlinePixelSize as outline fonts are drawn. Returns the status that refuses it, or the
/// empty text.
std::string ReadPixelSize(std::string_view typed, int& size);

/// The shade field's cells, blank first and ink last, split as --shades splits them. Returns
/// the status that refuses them (fewer than two cells), or the empty text.
std::string ReadShades(std::string_view typed, std::vector<std::string>& shades);

}  // namespace tilemo::web
