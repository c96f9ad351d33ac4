/*
 * Turns two environment strings, a locale name and COLUMNS, into plain answers, with false or 80
 * when the string is missing or does not parse.
 */
#include "terminal.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace tilemo::cli {

bool ShiftJisLocale(const char* locale) {
  if (locale == nullptr) return false;
  const char* dot = std::strchr(locale, '.');
  if (dot == nullptr) return false;
  // The character set's name, compared as C libraries do: without case, '-' or '_'.
  std::string charset;
  // Stopping at '@' drops a locale modifier, so "ja_JP.Shift_JIS@x" compares as "shiftjis".
  for (const char* c = dot + 1; *c != '\0' && *c != '@'; ++c) {
    if (*c == '-' || *c == '_') continue;
    charset += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  }
  for (const char* name : {"sjis", "shiftjis", "cp932", "windows31j", "mskanji"}) {
    if (charset == name) return true;
  }
  return false;
}

std::size_t ColumnsFromEnvironment() {
  constexpr std::size_t kDefaultColumns = 80;
  const char* columns = std::getenv("COLUMNS");
  if (columns == nullptr || *columns == '\0') return kDefaultColumns;
  std::size_t value = 0;
  for (const char* c = columns; *c != '\0'; ++c) {
    // Checked before the multiplication, so value cannot overflow: 100000 may still take one more
    // digit, which makes 1000009 the largest result.
    if (*c < '0' || *c > '9' || value > 100000) return kDefaultColumns;
    value = value * 10 + static_cast<std::size_t>(*c - '0');
  }
  return value > 0 ? value : kDefaultColumns;
}

}  // namespace tilemo::cli
