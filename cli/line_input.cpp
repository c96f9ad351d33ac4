#include "line_input.h"

#include <algorithm>
#include <cstring>

namespace tilemo::cli {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

void LineInput::Take(std::string& line, std::size_t end, MemoryBudget& budget) {
  const std::size_t count = end - begin_;
  if (line.size() + count > line.capacity()) {
    const std::size_t capacity = std::max(line.capacity() * 2, line.size() + count);
    budget.Claim(capacity - line.capacity());
    line.reserve(capacity);
  }
  line.append(block_ + begin_, count);
  begin_ = end;
}

bool LineInput::Next(std::string& line, MemoryBudget& budget) {
  line.clear();
  for (;;) {
    if (begin_ == end_) {
      if (ended_) break;
      // Read only when nothing is left: what has come so far may be all there is for now.
      begin_ = 0;
      end_ = read_(block_, kBlockSize);
      if (end_ == 0) {
        ended_ = true;
        break;
      }
      if (atStart_ && rules_ == LineRules::kText) {
        // A pipe may hand over the mark a byte at a time: while what came could still be the
        // start of one, the rest is waited for.
        while (end_ < 3 && std::memcmp(block_, kByteOrderMark, end_) == 0) {
          const std::size_t more = read_(block_ + end_, kBlockSize - end_);
          if (more == 0) break;
          end_ += more;
        }
        if (end_ >= 3 && std::memcmp(block_, kByteOrderMark, 3) == 0) {
          begin_ = 3;
          markOnly_ = true;
        }
      }
      atStart_ = false;
      if (begin_ == end_) continue;
    }
    if (skipLf_) {
      skipLf_ = false;
      if (block_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    // Compared byte by byte: a NUL is an ordinary byte of its line, not a line end.
    const bool crEnds = rules_ == LineRules::kText;
    std::size_t at = begin_;
    while (at < end_ && block_[at] != '\n' && !(crEnds && block_[at] == '\r')) ++at;
    Take(line, at, budget);
    markOnly_ = false;
    if (at == end_) continue;
    const char lineEnd = block_[at];
    begin_ = at + 1;
    if (lineEnd == '\r') {
      skipLf_ = true;
    } else if (rules_ == LineRules::kCp932 && !line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return true;
  }
  // The end of the input ends a last line that has no line end; nothing after the last line
  // end is no line. Input that is only a byte order mark is one empty line: the mark says a
  // text is there, though it has no characters.
  if (line.empty()) {
    if (!markOnly_) return false;
    markOnly_ = false;
    return true;
  }
  if (rules_ == LineRules::kCp932 && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace tilemo::cli
