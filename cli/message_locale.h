// Which language the user reads the tool's messages in.
#pragma once

#include <cstdint>

namespace tilemo::cli {

/// True when the locale that sets the messages' language (the first of LC_ALL, LC_MESSAGES and
/// LANG that is set and not empty) is a Japanese one, ja_*. Null stands for an unset variable.
bool JapaneseLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// JapaneseLocale for this process's environment; on Windows, where no such variable is set,
/// the user's display language.
bool MessagesInJapanese();

/// The language whose font names come after English where a face has names in several, as a
/// Windows language id: Japanese (0x0411) where messages are in Japanese, else none (0).
std::uint16_t FontNameLanguage();

}  // namespace tilemo::cli
