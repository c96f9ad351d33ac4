// The conversions through the engine's own code page 932 table. The C library's "CP932" would
// turn ¥ into '\' and ‾ into '~', look-alikes the engine must not be given.
#include "text/cp932.h"
#include "text_encoding.h"

namespace tilemo::cli {

std::string Utf8ToCp932(const std::string& utf8) {
  return tilemo::Utf8ToCp932(utf8, std::string_view(&kNoCp932Form, 1)).bytes;
}

std::string Cp932ToUtf8(const std::string& cp932) { return tilemo::Cp932ToUtf8(cp932); }

}  // namespace tilemo::cli
