/*
 * Passes the locale variables on by precedence; an unset one is null.
 */
#include <cstdlib>

#include "message_locale.h"

namespace tilemo::cli {

bool MessagesInJapanese() {
  return JapaneseLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace tilemo::cli
