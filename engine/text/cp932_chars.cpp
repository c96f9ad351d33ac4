/*
 * Counts characters and finds their byte offsets by walking from the first byte, since a byte's
 * role depends on those before it.
 */
#include "text/cp932_chars.h"

namespace tilemo {

std::size_t Cp932CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += Cp932CharLength(text, at)) ++count;
  return count;
}

std::size_t Cp932CharOffset(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < index && at < text.size(); ++n) at += Cp932CharLength(text, at);
  return at;
}

}  // namespace tilemo
