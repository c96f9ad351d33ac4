#include <windows.h>

#include <cstdlib>
#include <initializer_list>

#include "message_locale.h"

namespace tilemo::cli {

bool MessagesInJapanese() {
  // Windows sets no locale variables; its users choose a display language. A variable that is
  // set (a POSIX shell on Windows, Wine) still speaks first, as it would on POSIX.
  const char* lcAll = std::getenv("LC_ALL");
  const char* lcMessages = std::getenv("LC_MESSAGES");
  const char* lang = std::getenv("LANG");
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && *value != '\0') return JapaneseLocale(lcAll, lcMessages, lang);
  }
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

}  // namespace tilemo::cli
