// A font file opened to read its description while other programs hold it: Windows keeps the
// files of the fonts in use open, so the engine's FontFile, which shares nothing, is refused
// for most installed fonts there.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "files/byte_source.h"

namespace tilemo {

/// Opens a file (engine path form) for reading, shared with any other reader and writer;
/// nullptr when it cannot be (platform part).
std::FILE* OpenSharedForReading(const std::string& path);

/// A font file opened to read its faces' descriptions, or nullptr when it cannot be: on
/// Windows a SharedFontFile; elsewhere, where opening shares anyway, the engine's FontFile,
/// whose bytes FreeType reads in place from a mapping rather than copied through the C
/// library (platform part).
std::unique_ptr<SeekableSource> OpenFontToDescribe(const std::string& path);

/// A file read through the C library, opened for reading shared with any other reader and
/// writer (_wfopen on Windows, the path in UTF-8 made UTF-16; fopen elsewhere).
class SharedFontFile : public SeekableSource {
 public:
  /// Opens the file (engine path form); open() is false when it cannot be.
  explicit SharedFontFile(const std::string& path);
  bool open() const { return file_ != nullptr; }

  /// Throws FontFileError with the generic text on a read error.
  std::size_t Read(char* buffer, std::size_t capacity) override;
  void Seek(std::uint64_t offset) override;
  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::optional<std::uint64_t> size_;
};

}  // namespace tilemo
