// The font file as the operating system gives it: opened without sharing, read in blocks.
#pragma once

#include <memory>
#include <string>

#include "files/byte_source.h"
#include "files/font_file_path.h"

namespace tilemo {

/// An open font file. Opening asks for read access to an existing file and, on Windows, no
/// sharing, so a font another program holds open is refused. Throws FontFileError.
class FontFile : public SeekableSource {
 public:
  /// path is used exactly as given; errors name it as given.
  explicit FontFile(const FilePath& path);
  ~FontFile() override;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  /// Throws FontFileError with the generic text and the absolute path on a read error. A file
  /// that cannot seek gives at most kMaxFontBytes, then throws FontFormatError: no font is
  /// larger, and such a source (/dev/zero, a pipe from `yes`) may never end, whoever reads it.
  std::size_t Read(char* buffer, std::size_t capacity) override;
  /// Throws FontFileError with the generic text and the absolute path when the system refuses.
  void Seek(std::uint64_t offset) override;
  /// False for a pipe, a FIFO, a socket or a character device (POSIX).
  bool CanSeek() const override { return seekable_; }
  /// The size of a regular file as the system gives it; nullopt for anything else.
  std::optional<std::uint64_t> Size() const override { return size_; }
  /// A regular file mapped into memory (read-only, on the first call); nullopt for anything
  /// else or when the system will not map it.
  std::optional<std::string_view> InPlace() override;

  /// The file's absolute path, as resolved when it was opened (as bytes; see FilePath).
  const std::string& absolutePath() const { return absolutePath_.bytes(); }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  FilePath absolutePath_{std::string()};
  std::string path_;  // as given, for a FontFormatError
  bool seekable_ = true;
  std::uint64_t streamed_ = 0;  // read so far from a file that cannot seek
  std::optional<std::uint64_t> size_;
};

}  // namespace tilemo
