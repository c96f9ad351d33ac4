#include "text/cp932_search.h"

#include "text/cp932_chars.h"

namespace tilemo {

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from) {
  // Candidates come from a plain byte search; each is accepted only if walking the text
  // character by character lands on it. The walk only moves forward, so the whole search
  // stays linear in the length of the text.
  std::size_t boundary = from;
  std::size_t candidate = text.find(needle, from);
  while (candidate != std::string_view::npos) {
    while (boundary < candidate) {
      boundary += Cp932CharLength(text, boundary);
    }
    if (boundary == candidate) return candidate;
    candidate = text.find(needle, candidate + 1);
  }
  return std::string_view::npos;
}

}  // namespace tilemo
