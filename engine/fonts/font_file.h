// The font file as the operating system gives it: opened without sharing, read in blocks.
#pragma once

#include <memory>
#include <string>

#include "fonts/byte_source.h"

namespace tilemo {

/// An open font file. Opening asks for read access to an existing file and, on Windows, no
/// sharing, so a font another program holds open is refused. Throws FontFileError.
class FontFile : public SeekableSource {
 public:
  /// path is code page 932, used exactly as given; errors name it as given.
  explicit FontFile(const std::string& path);
  ~FontFile() override;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  /// Throws FontFileError with the generic text and the absolute path on a read error.
  std::size_t Read(char* buffer, std::size_t capacity) override;
  /// Throws FontFileError with the generic text and the absolute path when the system refuses.
  void Seek(std::uint64_t offset) override;

  /// The file's absolute path, as resolved when it was opened (code page 932).
  const std::string& absolutePath() const { return absolutePath_; }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string absolutePath_;
};

}  // namespace tilemo
