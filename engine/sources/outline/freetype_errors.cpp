#include "sources/outline/freetype_errors.h"

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tilemo {

namespace {

struct FreeTypeError {
  int code;
  const char* text;
};

// The table fterrors.h documents for applications: FT_Error_String returns nothing unless
// FreeType was built with FT_CONFIG_OPTION_ERROR_STRINGS, which Debian's and most builds are not.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
constexpr FreeTypeError kFreeTypeErrors[] =
#include FT_ERRORS_H

}  // namespace

std::string FreeTypeErrorText(int error) {
  // A build with module error codes puts the module in the high byte.
  const int base = FT_ERROR_BASE(error);
  for (const FreeTypeError& entry : kFreeTypeErrors) {
    if (entry.text != nullptr && entry.code == base) return entry.text;
  }
  return "FreeType error " + std::to_string(error);
}

}  // namespace tilemo
