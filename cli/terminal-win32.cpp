// A console takes and gives Unicode through WriteConsoleW and ReadConsoleW, which is the only
// way to show Japanese correctly whatever the console's code page. Pipes and files get bytes,
// written with WriteFile so that no C run-time text mode adds a CR to every LF.
#include <windows.h>

#include "terminal.h"
#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "text_encoding.h"

namespace tilemo::cli {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::wstring DecodeStream(StreamEncoding encoding, const std::string& bytes) {
  return Utf8ToWide(encoding == StreamEncoding::kUtf8 ? bytes : Cp932ToUtf8(bytes));
}

std::string EncodeStream(StreamEncoding encoding, const std::wstring& wide) {
  const std::string utf8 = WideToUtf8(wide);
  return encoding == StreamEncoding::kUtf8 ? utf8 : Utf8ToCp932(utf8);
}

// Where the last whole character of bytes ends: a console write decodes what it is given, so
// the start of a character cut off by the end of a write waits for the next one.
std::size_t WholeCharactersEnd(StreamEncoding encoding, std::string_view bytes) {
  if (encoding == StreamEncoding::kCp932) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const bool lastByteIsLead =
          at + 1 == bytes.size() && IsCp932LeadByte(static_cast<unsigned char>(bytes[at]));
      if (lastByteIsLead) break;
      at += Cp932CharLength(bytes, at);
    }
    return at;
  }
  // UTF-8: step back over continuation bytes to the last lead byte and see whether its
  // sequence is complete.
  std::size_t lead = bytes.size();
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    const unsigned char byte = static_cast<unsigned char>(bytes[lead - 1]);
    --lead;
    if ((byte & 0xC0) != 0x80) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return lead + length <= bytes.size() ? bytes.size() : lead;
    }
  }
  return bytes.size();
}

bool WriteTo(DWORD which, StreamEncoding encoding, std::string_view bytes, std::string& heldBack) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  if (IsConsole(handle)) {
    std::string whole = heldBack;
    whole.append(bytes);
    const std::size_t end = WholeCharactersEnd(encoding, whole);
    heldBack = whole.substr(end);
    whole.resize(end);
    const std::wstring wide = DecodeStream(encoding, whole);
    // Large writes are split: old consoles refuse a single WriteConsoleW of much more than 64 KB.
    constexpr std::size_t kBlock = 8192;
    for (std::size_t at = 0; at < wide.size(); at += kBlock) {
      const DWORD count = static_cast<DWORD>(wide.size() - at < kBlock ? wide.size() - at : kBlock);
      DWORD written = 0;
      if (!WriteConsoleW(handle, wide.data() + at, count, &written, nullptr)) return false;
    }
    return true;
  }
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD want = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(handle, data, want, &written, nullptr) || written == 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

Terminal::Terminal(StreamEncoding encoding) : encoding_(encoding) {}

Terminal::~Terminal() = default;

bool Terminal::ReadMore() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  if (IsConsole(input)) {
    wchar_t block[4096];
    DWORD got = 0;
    if (!ReadConsoleW(input, block, 4096, &got, nullptr) || got == 0) return false;
    std::wstring text(block, got);
    // Ctrl+Z typed at the start of a line is the console's end of input.
    const bool atLineStart = pending_.empty() || pending_.back() == '\n';
    if (atLineStart && text[0] == L'\x1a') return false;
    pending_ += EncodeStream(encoding_, text);
    return true;
  }
  char block[65536];
  DWORD got = 0;
  // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: that is its end, as 0 bytes is.
  if (!ReadFile(input, block, sizeof block, &got, nullptr) || got == 0) return false;
  pending_.append(block, got);
  return true;
}

bool Terminal::WriteOut(std::string_view bytes) {
  return WriteTo(STD_OUTPUT_HANDLE, encoding_, bytes, heldBack_);
}

bool Terminal::WriteErr(std::string_view bytes) {
  std::string none;  // messages are written whole
  return WriteTo(STD_ERROR_HANDLE, encoding_, bytes, none);
}

}  // namespace tilemo::cli
