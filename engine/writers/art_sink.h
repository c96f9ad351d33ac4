// Where finished art goes: a stream, a file, an edit control's buffer, a page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/memory_budget.h"

namespace tilemo {

/// Receives the art in order, a piece at a time; the pieces joined are the whole art.
class ArtSink {
 public:
  virtual ~ArtSink() = default;
  /// Told the art's exact size in bytes before the first Write, so a sink that keeps the art
  /// can claim its memory once, or refuse it with std::bad_alloc before anything is written.
  virtual void Expect(std::size_t /*totalBytes*/) {}
  /// Takes the next bytes of the art. A sink that cannot pass them on throws.
  virtual void Write(std::string_view bytes) = 0;
};

/// Keeps the whole art in memory, claimed from a memory budget before it is made, so an art
/// too large for memory ends in std::bad_alloc instead of the system killing the process.
class StringSink : public ArtSink {
 public:
  void Expect(std::size_t totalBytes) override {
    budget_.Claim(totalBytes);
    text.reserve(text.size() + totalBytes);
  }
  void Write(std::string_view bytes) override { text.append(bytes); }

  std::string text;  ///< everything written so far

 private:
  MemoryBudget budget_;
};

}  // namespace tilemo
