#include "terminal.h"

namespace tilemo::cli {

bool Terminal::ReadLine(std::string& line) {
  std::string::size_type scanned = 0;
  for (;;) {
    const std::string::size_type end = pending_.find('\n', scanned);
    if (end != std::string::npos) {
      line.assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      break;
    }
    scanned = pending_.size();
    if (inputEnded_ || !ReadMore()) {
      inputEnded_ = true;
      // A last line without a line end is still a line; an empty remainder is none.
      if (pending_.empty()) return false;
      line.swap(pending_);
      pending_.clear();
      break;
    }
  }
  // Windows programs and files end lines with CR LF; a CR is never part of a text to draw.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace tilemo::cli
