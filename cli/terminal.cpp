#include "terminal.h"

#include <cstdlib>
#include <string>

namespace tilemo::cli {

std::size_t ColumnsFromEnvironment() {
  constexpr std::size_t kDefaultColumns = 80;
  const char* columns = std::getenv("COLUMNS");
  if (columns == nullptr || *columns == '\0') return kDefaultColumns;
  std::size_t value = 0;
  for (const char* c = columns; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || value > 100000) return kDefaultColumns;
    value = value * 10 + static_cast<std::size_t>(*c - '0');
  }
  return value > 0 ? value : kDefaultColumns;
}

}  // namespace tilemo::cli
