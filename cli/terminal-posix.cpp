#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "terminal.h"
#include "text_encoding.h"

namespace tilemo::cli {

namespace {

// True when the descriptor is closed; /dev/null then takes its number, opened for the other
// direction, so that reading or writing it fails with EBADF as a closed one would.
bool ReserveIfClosed(int fd, int openFlags) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = ::open("/dev/null", openFlags);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

// The locale that decides the character set: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty, as the C library takes them.
const char* CharacterSetLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

Terminal::Terminal(StreamEncoding encoding)
    : encoding_(encoding),
      messageEncoding_(encoding == StreamEncoding::kCp932 && !ShiftJisLocale(CharacterSetLocale())
                           ? StreamEncoding::kUtf8
                           : encoding) {
  inputOpen_ = !ReserveIfClosed(STDIN_FILENO, O_WRONLY);
  ReserveIfClosed(STDOUT_FILENO, O_RDONLY);
  ReserveIfClosed(STDERR_FILENO, O_RDWR);  // messages to a closed standard error vanish
}

Terminal::~Terminal() = default;

std::size_t Terminal::ReadIn(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    throw StreamError(std::string("cannot read standard input: ") + std::strerror(errno));
  }
}

void Terminal::WriteOut(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw StreamError(std::string("cannot write standard output: ") + std::strerror(errno));
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void Terminal::WriteErr(std::string_view bytes) {
  const std::string message = encoding_ == messageEncoding_ ? std::string(bytes) : Cp932ToUtf8(std::string(bytes));
  const char* data = message.data();
  std::size_t left = message.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void Terminal::EnableEscapes() {}

std::optional<std::size_t> Terminal::OutputColumns() const {
  if (::isatty(STDOUT_FILENO) == 0) return std::nullopt;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return ColumnsFromEnvironment();
}

}  // namespace tilemo::cli
