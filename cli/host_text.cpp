/*
 * Converts between stream bytes and code page 932 text, copying the string unchanged when the
 * stream itself uses that encoding.
 */
#include "host_text.h"

#include "text_encoding.h"

namespace tilemo::cli {

std::string StreamTextToCp932(const std::string& bytes, StreamEncoding encoding) {
  return encoding == StreamEncoding::kCp932 ? bytes : Utf8ToCp932(bytes);
}

std::string Cp932ToStream(const std::string& cp932, StreamEncoding encoding) {
  return encoding == StreamEncoding::kCp932 ? cp932 : Cp932ToUtf8(cp932);
}

}  // namespace tilemo::cli
