#include <cerrno>
#include <unistd.h>

#include "terminal.h"

namespace tilemo::cli {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

Terminal::Terminal(StreamEncoding encoding) : encoding_(encoding) {}

Terminal::~Terminal() = default;

bool Terminal::ReadMore() {
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    pending_.append(block, static_cast<std::size_t>(got));
    return true;
  }
}

bool Terminal::WriteOut(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

bool Terminal::WriteErr(std::string_view bytes) { return WriteAll(STDERR_FILENO, bytes); }

}  // namespace tilemo::cli
