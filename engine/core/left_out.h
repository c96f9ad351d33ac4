// The characters a conversion left out, named for whoever reports them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/conversion.h"

namespace tilemo {

/// Each left-out character by its line and its place there (lines begin at 0 and at each
/// start), with its text: `indexes` are the characters' indexes in `text`, the line as read
/// (UTF-8 when utf8, else code page 932), ascending, and `leftOut` their places as typed.
std::vector<LeftOutCharacter> ByLine(const std::vector<std::size_t>& indexes, const std::vector<std::size_t>& leftOut,
                                     const std::vector<std::size_t>& starts, std::string_view text, bool utf8);

}  // namespace tilemo
