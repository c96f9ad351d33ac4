// The cells of grey art as one string gives them, split the same way wherever they are typed:
// tilemo's --shades and the page's shade field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilemo {

/// The cells of UTF-8 text, in order: each a code point with the variation selectors and
/// combining marks after it. A malformed byte is a cell of its own.
std::vector<std::string> SplitShades(std::string_view utf8);

}  // namespace tilemo
