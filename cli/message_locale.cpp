#include "message_locale.h"

#include <cstring>
#include <initializer_list>

namespace tilemo::cli {

bool JapaneseLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // The order in which the C library itself takes them: an empty value counts as unset.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && *value != '\0') return std::strncmp(value, "ja_", 3) == 0;
  }
  return false;
}

std::uint16_t FontNameLanguage() {
  constexpr std::uint16_t kJapanese = 0x0411;
  return MessagesInJapanese() ? kJapanese : 0;
}

}  // namespace tilemo::cli
