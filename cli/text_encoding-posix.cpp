// The conversions through glibc's iconv, whose "CP932" is the Windows code page, vendor
// additions included.
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

#include "text_encoding.h"

namespace tilemo::cli {

namespace {

constexpr char kReplacementUtf8[] = "\xef\xbf\xbd";  // U+FFFD

// One conversion descriptor per direction, opened on first use and kept for the process.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input; at a sequence the target cannot take, appends `replacement` and
  // skips as many input bytes as `skip` says.
  template <typename Skip>
  std::string Convert(const std::string& input, const char* replacement, Skip skip) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string output;
    output.reserve(input.size() + input.size() / 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char block[16384];
    while (inLeft > 0) {
      char* out = block;
      std::size_t outLeft = sizeof block;
      const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
      const int error = errno;
      output.append(block, static_cast<std::size_t>(out - block));
      if (result != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      // EILSEQ (no form in the target, or malformed) or EINVAL (cut off at the end).
      output += replacement;
      const std::size_t count = error == EINVAL ? inLeft : skip(in, inLeft);
      in += count;
      inLeft -= count;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
  }

 private:
  iconv_t cd_;
};

// The length of the UTF-8 sequence at `text`, counting only the continuation bytes present, so a
// malformed sequence is skipped as one unit and the next character survives.
std::size_t Utf8SequenceLength(const char* text, std::size_t left) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t want = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
  if (want > 1 && lead > 0xf4) want = 1;
  std::size_t length = 1;
  while (length < want && length < left && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) {
    ++length;
  }
  return length;
}

// An unassigned double-byte pair goes as one unit, so its trail byte is not read as a character.
std::size_t Cp932SequenceLength(const char* text, std::size_t left) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const bool isLead = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
  return isLead && left >= 2 ? 2 : 1;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
  static Converter converter("CP932", "UTF-8");
  const char replacement[] = {kNoCp932Form, '\0'};
  return converter.Convert(utf8, replacement, Utf8SequenceLength);
}

std::string Cp932ToUtf8(const std::string& cp932) {
  static Converter converter("UTF-8", "CP932");
  return converter.Convert(cp932, kReplacementUtf8, Cp932SequenceLength);
}

}  // namespace tilemo::cli
