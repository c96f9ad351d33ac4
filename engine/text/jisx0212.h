// JIS X 0212, the supplementary kanji and signs beside JIS X 0208, as bitmap fonts encode them.
#pragma once

#include <cstdint>
#include <optional>

namespace tilemo {

/// The JIS X 0212 code of a character (row byte × 256 + cell byte), or none.
std::optional<std::uint32_t> UnicodeToJisX0212(char32_t character);

}  // namespace tilemo
