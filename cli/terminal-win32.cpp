// A console takes and gives Unicode through WriteConsoleW and ReadConsoleW, which is the only
// way to show Japanese correctly whatever the console's code page. Pipes and files get bytes,
// written with WriteFile so that no C run-time text mode adds a CR to every LF.
#include <windows.h>

#include "terminal.h"
#include "text/cp932_chars.h"
#include "text/utf8_wide.h"
#include "text_encoding.h"

namespace tilemo::cli {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::wstring DecodeStream(StreamEncoding encoding, std::string_view bytes) {
  const std::string text(bytes);
  return Utf8ToWide(encoding == StreamEncoding::kUtf8 ? text : Cp932ToUtf8(text));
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

// The system's text for an error code, in one line.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                              message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "error " + std::to_string(error);
  return WideToUtf8(message);
}

// Writes all bytes; false with GetLastError set at the first failure. A console is given whole
// characters only: the start of one cut off by the end of bytes waits in heldBack.
bool WriteTo(HANDLE handle, StreamEncoding encoding, std::string_view bytes, std::string& heldBack) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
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
    if (!WriteFile(handle, data, want, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

Terminal::Terminal(StreamEncoding encoding) : encoding_(encoding), messageEncoding_(encoding) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  inputOpen_ = input != nullptr && input != INVALID_HANDLE_VALUE;
}

Terminal::~Terminal() = default;

std::size_t Terminal::ReadIn(char* buffer, std::size_t size) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input)) {
    // A console gives UTF-16; what one read gives is converted whole, so it never ends inside a
    // character. The conversion may be longer than the buffer: the rest waits in consoleText_.
    while (consoleText_.empty()) {
      wchar_t block[4096];
      DWORD got = 0;
      if (!ReadConsoleW(input, block, 4096, &got, nullptr)) {
        throw StreamError("cannot read standard input: " + SystemMessage(GetLastError()));
      }
      if (got == 0) return 0;
      std::wstring text(block, got);
      // Ctrl+Z typed at the start of a line is the console's end of input.
      if (atConsoleLineStart_ && text[0] == L'\x1a') return 0;
      atConsoleLineStart_ = text.back() == L'\n';
      consoleText_ = EncodeStream(encoding_, text);
    }
    const std::size_t count = consoleText_.size() < size ? consoleText_.size() : size;
    consoleText_.copy(buffer, count);
    consoleText_.erase(0, count);
    return count;
  }
  DWORD got = 0;
  const DWORD want = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
  if (!ReadFile(input, buffer, want, &got, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: that is its end, as 0 bytes is.
    if (error == ERROR_BROKEN_PIPE) return 0;
    throw StreamError("cannot read standard input: " + SystemMessage(error));
  }
  return got;
}

void Terminal::WriteOut(std::string_view bytes) {
  if (!WriteTo(GetStdHandle(STD_OUTPUT_HANDLE), encoding_, bytes, heldBack_)) {
    throw StreamError("cannot write standard output: " + SystemMessage(GetLastError()));
  }
}

void Terminal::WriteErr(std::string_view bytes) {
  std::string none;  // messages are written whole
  WriteTo(GetStdHandle(STD_ERROR_HANDLE), encoding_, bytes, none);
}

void Terminal::EnableEscapes() {
  // A console shows SGR sequences as colours only with virtual-terminal processing on
  // (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and later); an older one refuses the mode
  // and shows them as they are, which is all it can do.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (IsConsole(output) && GetConsoleMode(output, &mode)) SetConsoleMode(output, mode | 0x0004);
}

std::optional<std::size_t> Terminal::OutputColumns() const {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsConsole(output)) return std::nullopt;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info)) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return ColumnsFromEnvironment();
}

}  // namespace tilemo::cli
