// Lines of standard input, handed out as soon as each has ended.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/memory_budget.h"

namespace tilemo::cli {

/// Reads up to `size` bytes into `buffer` and returns how many; 0 at the end of the input.
/// Throws when the input fails.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

/// How lines end.
enum class LineRules {
  kText,  ///< LF, CR LF and a lone CR each end a line; a UTF-8 byte order mark at the start is dropped
  kCp932, ///< LF ends a line and a CR right before it is dropped, as Windows files have them
};

/// Splits the input into lines without reading past the end of the line being handed out, so
/// a line typed at a terminal or written by a slow program is drawn as soon as it has come.
class LineInput {
 public:
  LineInput(ReadBytes read, LineRules rules) : read_(std::move(read)), rules_(rules) {}

  /// The next line, without its line end; false at the end of the input. Every growth of the
  /// line's buffer is claimed from budget first, so a line too long for memory ends in
  /// std::bad_alloc. A last line without a line end is still a line.
  bool Next(std::string& line, MemoryBudget& budget);

 private:
  // Appends block_[begin_, end) to line, claiming what its buffer grows by.
  void Take(std::string& line, std::size_t end, MemoryBudget& budget);

  static constexpr std::size_t kBlockSize = 64 * 1024;

  ReadBytes read_;
  LineRules rules_;
  char block_[kBlockSize];
  std::size_t begin_ = 0;      // first byte of block_ not yet handed out
  std::size_t end_ = 0;        // one past the last byte read into block_
  bool atStart_ = true;        // nothing read yet: a byte order mark may come
  bool skipLf_ = false;        // the last line ended with CR: an LF right after belongs to it
  bool ended_ = false;         // the input has ended
  bool markOnly_ = false;      // a byte order mark came, and nothing after it yet
};

}  // namespace tilemo::cli
