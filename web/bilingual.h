// The page shows each of its messages in Japanese with its English beside it.
#pragma once

#include <string>
#include <string_view>

namespace tilemo::web {

/// "japanese / english", as every status line of the page reads.
inline std::string Bilingual(std::string_view japanese, std::string_view english) {
  return std::string(japanese) + " / " + std::string(english);
}

}  // namespace tilemo::web
