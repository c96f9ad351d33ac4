#include "held_font.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/memory_budget.h"
#include "bilingual.h"
#include "fonts/encoded_font.h"
#include "fonts/font_format_error.h"

namespace tilemo::web {

std::size_t HeldBytes::Read(char* buffer, std::size_t capacity) {
  const std::size_t size = std::min(capacity, bytes_.size() - offset_);
  if (size > 0) std::memcpy(buffer, bytes_.data() + offset_, size);
  offset_ += size;
  return size;
}

void HeldBytes::Seek(std::uint64_t offset) {
  offset_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
}

HeldFont HoldFont(std::string name, std::string bytes) {
  HeldFont font{std::move(name), std::move(bytes), std::string()};
  // The header is enough to tell a font from anything else; a font whose glyphs or character
  // set turn out unusable is reported when a request draws from it.
  try {
    HeldBytes source(font.bytes);
    MemoryBudget budget;
    ReadFontHeader(source, font.name, budget);
  } catch (const FontFormatError& error) {
    font.problem = Bilingual("\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xa8\xe3\x81\x97\xe3\x81\xa6\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // フォントとして読めません。
                             std::string("Not a font: ") + error.what() + ".");
  }
  return font;
}

}  // namespace tilemo::web
