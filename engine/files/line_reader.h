// Splits a byte stream into the lines of a text-mode file.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "files/byte_source.h"
#include "base/memory_budget.h"

namespace tilemo {

/// How a LineReader splits lines beyond its defaults.
struct LineRules {
  /// A lone CR ends a line too, as in files saved with classic Mac OS line ends; off, it is an
  /// ordinary byte of the line.
  bool loneCarriageReturnEndsLine = false;
  /// Most bytes one line may hold before LineTooLong is thrown; 0: no limit.
  std::size_t maxLineBytes = 0;
};

/// Thrown by a LineReader whose line grows past LineRules::maxLineBytes.
class LineTooLong : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Text-mode lines: LF ends a line and a CR right before it is dropped; a lone CR stays an
/// ordinary byte unless the rules say otherwise; byte 0x1A ends the file as its end would;
/// lines have no length limit unless the rules set one.
/// Lines are handed out as views into the reader's buffer, valid until the next call.
class LineReader {
 public:
  /// Bytes asked of the source in one read. Larger blocks save few reads, but every page of
  /// a fresh buffer costs a page fault, which in a short-lived process costs more than the reads.
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;

  /// With a budget, every growth of the buffer for a long line is claimed from it first, so a
  /// line too long for memory ends in std::bad_alloc.
  explicit LineReader(ByteSource& source, std::size_t blockSize = kDefaultBlockSize,
                      MemoryBudget* budget = nullptr, LineRules rules = {});
  /// The next line, or false at the end of the file.
  bool Next(std::string_view& line);
  /// The next line that holds the bytes of keyword anywhere (a match found byte by byte, which
  /// may start on a trail byte), passing over the lines before it without splitting them one by
  /// one; false at the end of the file. The line is handed out whole, as Next gives it.
  /// Candidates are found by keyword[searchByte]: a byte that is rare in the file makes the
  /// search stop at fewer lines that are not wanted.
  bool NextContaining(std::string_view keyword, std::string_view& line, std::size_t searchByte = 0);

  /// How many of the last bytes read Tail keeps.
  static constexpr std::size_t kTailSize = 256;
  /// The last bytes read from the source (up to its end, or a 0x1A), at most kTailSize of them,
  /// whatever lines were passed over: once the end is reached, how the file ends.
  std::string_view Tail() const { return std::string_view(tail_, tailSize_); }

 private:
  bool Refill();
  // Where the line that starts at begin_ ends among the bytes read, and where the next one
  // starts; false when its end has not been read yet (searched from searchFrom on).
  bool FindLineEnd(std::size_t searchFrom, std::size_t& lineEnd, std::size_t& nextStart) const;
  // Just past the last line end in [from, to), or npos.
  std::size_t PastLastLineEnd(std::size_t from, std::size_t to) const;
  // Keeps the last kTailSize bytes of what has been read, with these after it.
  void KeepTail(const char* bytes, std::size_t size);
  // Where keyword's bytes first occur in [from, end_), or npos; candidates by keyword[searchByte].
  std::size_t FindKeyword(std::string_view keyword, std::size_t searchByte, std::size_t from) const;

  ByteSource& source_;
  MemoryBudget* budget_;  // claims the buffer's growth; none: unbounded
  LineRules rules_;
  // Left uninitialised: every byte is written by a read before it is looked at.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  bool atEnd_ = false;     // the source is exhausted or a 0x1A was read
  char tail_[kTailSize];   // the last bytes read, in order
  std::size_t tailSize_ = 0;
};

}  // namespace tilemo
