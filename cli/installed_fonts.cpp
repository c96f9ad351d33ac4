/*
 * Maps the message language to a font language id, 0 meaning no preference.
 */
#include "installed_fonts.h"

#include "message_locale.h"

namespace tilemo::cli {

namespace {

constexpr std::uint16_t kJapanese = 0x0411;

}  // namespace

std::uint16_t UserFontLanguage() { return MessagesInJapanese() ? kJapanese : 0; }

}  // namespace tilemo::cli
