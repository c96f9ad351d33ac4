#include "files/line_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tilemo {

namespace {

constexpr char kEndOfFileMark = 0x1A;

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t blockSize, MemoryBudget* budget, LineRules rules)
    : source_(source),
      budget_(budget),
      rules_(rules),
      buffer_(new char[blockSize < 16 ? 16 : blockSize]),
      capacity_(blockSize < 16 ? 16 : blockSize) {}

std::size_t LineReader::PastLastLineEnd(std::size_t from, std::size_t to) const {
  // Scanned backwards: the end of the previous line is usually only a few bytes away. A CR
  // found first is one alone or one before an LF that lies at or past `to`: either way a line
  // starts after it when lone CRs end lines.
  const char* const data = buffer_.get();
  const bool carriageReturns = rules_.loneCarriageReturnEndsLine;
  while (to > from) {
    const char c = data[--to];
    if (c == '\n' || (carriageReturns && c == '\r')) return to + 1;
  }
  return std::string_view::npos;
}

bool LineReader::FindLineEnd(std::size_t searchFrom, std::size_t& lineEnd, std::size_t& nextStart) const {
  const char* const data = buffer_.get();
  const void* lf = std::memchr(data + searchFrom, '\n', end_ - searchFrom);
  const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : end_;
  if (rules_.loneCarriageReturnEndsLine) {
    // The first CR before the LF ends the line, alone or as the LF's partner. One that is the
    // last byte read may be either until the next byte comes, unless the file has ended.
    if (const void* cr = std::memchr(data + begin_, '\r', lfAt - begin_)) {
      const std::size_t crAt = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      if (crAt + 1 == end_ && lf == nullptr && !atEnd_) return false;
      lineEnd = crAt;
      nextStart = crAt + 1 < end_ && data[crAt + 1] == '\n' ? crAt + 2 : crAt + 1;
      return true;
    }
  }
  if (lf == nullptr) return false;
  lineEnd = lfAt > begin_ && data[lfAt - 1] == '\r' ? lfAt - 1 : lfAt;
  nextStart = lfAt + 1;
  return true;
}

bool LineReader::Refill() {
  if (atEnd_) return false;
  // Keep the unfinished line, moved to the front; grow only when a single line fills the buffer.
  const std::size_t kept = end_ - begin_;
  if (begin_ > 0) {
    if (kept > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    begin_ = 0;
    end_ = kept;
  }
  if (end_ == capacity_) {
    // A font can hold a line of any length, even gigabytes without a line break.
    if (rules_.maxLineBytes != 0 && capacity_ >= rules_.maxLineBytes) {
      throw LineTooLong("a line longer than " + std::to_string(rules_.maxLineBytes) + " bytes");
    }
    if (budget_ != nullptr) budget_->Claim(capacity_);
    std::unique_ptr<char[]> larger(new char[2 * capacity_]);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  }
  const std::size_t got = source_.Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  // Text mode: the first 0x1A ends the file right there.
  if (const void* mark = std::memchr(buffer_.get() + end_, kEndOfFileMark, got)) {
    const std::size_t markAt = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
    KeepTail(buffer_.get() + end_, markAt - end_);
    end_ = markAt;
    atEnd_ = true;
    return true;
  }
  KeepTail(buffer_.get() + end_, got);
  end_ += got;
  return true;
}

void LineReader::KeepTail(const char* bytes, std::size_t size) {
  if (size >= kTailSize) {
    std::memcpy(tail_, bytes + size - kTailSize, kTailSize);
    tailSize_ = kTailSize;
    return;
  }
  const std::size_t kept = std::min(tailSize_, kTailSize - size);
  std::memmove(tail_, tail_ + tailSize_ - kept, kept);
  std::memcpy(tail_ + kept, bytes, size);
  tailSize_ = kept + size;
}

bool LineReader::Next(std::string_view& line) {
  std::size_t searchFrom = begin_;
  for (;;) {
    std::size_t lineEnd = 0;
    std::size_t nextStart = 0;
    if (FindLineEnd(searchFrom, lineEnd, nextStart)) {
      line = std::string_view(buffer_.get() + begin_, lineEnd - begin_);
      begin_ = nextStart;
      return true;
    }
    const std::size_t searched = end_ - begin_;
    if (!Refill()) {
      // The last line of a file that does not end in a line end (a lone CR held back above
      // is the end of this last line).
      if (FindLineEnd(begin_, lineEnd, nextStart)) {
        line = std::string_view(buffer_.get() + begin_, lineEnd - begin_);
        begin_ = nextStart;
        return true;
      }
      if (end_ == begin_) return false;
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    searchFrom = begin_ + searched;
  }
}

std::size_t LineReader::FindKeyword(std::string_view keyword, std::size_t searchByte, std::size_t from) const {
  if (keyword.empty()) return from;
  const char* const data = buffer_.get();
  const std::size_t size = keyword.size();
  // Candidates by the search byte; the last byte rules most others out before the full
  // comparison (in a font, SWIDTH is the usual candidate for STARTCHAR).
  while (end_ - from >= size) {
    const void* found = std::memchr(data + from + searchByte, keyword[searchByte], end_ - from - size + 1);
    if (found == nullptr) return std::string_view::npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - data) - searchByte;
    if (data[at + size - 1] == keyword.back() && std::memcmp(data + at, keyword.data(), size) == 0) {
      return at;
    }
    from = at + 1;
  }
  return std::string_view::npos;
}

bool LineReader::NextContaining(std::string_view keyword, std::string_view& line, std::size_t searchByte) {
  // The keyword holds no LF, so a match lies within one line, and a match cut off at the end
  // of the bytes read so far starts no earlier than keyword.size() - 1 bytes before that end.
  std::size_t searchFrom = begin_;
  for (;;) {
    const std::size_t hit = FindKeyword(keyword, searchByte, searchFrom);
    if (hit != std::string_view::npos) {
      // Back to the start of the line holding the match; Next then hands out that line.
      const std::size_t lineStart = PastLastLineEnd(begin_, hit);
      if (lineStart != std::string_view::npos) begin_ = lineStart;
      return Next(line);
    }
    // Every whole line read so far is passed over; the unfinished one is kept.
    const std::size_t lineStart = PastLastLineEnd(searchFrom, end_);
    if (lineStart != std::string_view::npos) begin_ = lineStart;
    const std::size_t overlap = std::min(keyword.size() - (keyword.empty() ? 0 : 1), end_ - begin_);
    const std::size_t resumeAfterBegin = end_ - overlap - begin_;
    if (!Refill()) {
      begin_ = end_;
      return false;
    }
    searchFrom = begin_ + resumeAfterBegin;
  }
}

}  // namespace tilemo
