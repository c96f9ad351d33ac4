// The error of a file that opens and reads but is not a font the engine can use.
#pragma once

#include <exception>
#include <string>

namespace tilemo {

/// A font file whose content is not a usable BDF, PCF or gzip-compressed font: truncated,
/// malformed, beyond a hard limit, or of an unknown character set.
class FontFormatError : public std::exception {
 public:
  /// path as the caller named the file; reason says what is wrong, in lowercase, no full stop.
  FontFormatError(std::string path, std::string reason)
      : path_(std::move(path)), reason_(std::move(reason)), message_(path_ + ": " + reason_) {}

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  /// "path: reason".
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string path_;
  std::string reason_;
  std::string message_;
};

}  // namespace tilemo
