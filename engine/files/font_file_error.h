// The one error of the font file layer: a font that cannot be opened or read.
#pragma once

#include <exception>
#include <string>

#include "files/font_file_path.h"

namespace tilemo {

/// Why a font file could not be opened or read; each cause has its own text.
enum class FileErrorCause {
  kGeneric,           ///< anything without a text of its own
  kFileNotFound,      ///< the file does not exist
  kBadPath,           ///< a folder of the path is missing or the name is malformed
  kTooManyOpenFiles,  ///< the process or system has no handle left
  kAccessDenied,      ///< no permission, or the path is a folder
  kSharingViolation,  ///< another handle holds the file (Windows)
  kLockViolation,     ///< a region of the file is locked (Windows)
};

/// Raised by the font file layer; never caught inside the engine.
class FontFileError : public std::exception {
 public:
  /// osError is the operating system's own code (errno or GetLastError).
  FontFileError(FileErrorCause cause, long osError, FilePath path);

  FileErrorCause cause() const { return cause_; }
  long osError() const { return osError_; }
  const FilePath& path() const { return path_; }
  /// The error's text: the cause's text with %1 replaced by the path as bytes (see FilePath).
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FileErrorCause cause_;
  long osError_;
  FilePath path_;
  std::string message_;
};

/// The text of a cause, %1 standing for the path (ASCII).
const char* FileErrorPattern(FileErrorCause cause);

/// The text for a cause with %1 replaced by path.
std::string FileErrorText(FileErrorCause cause, const std::string& path);

#ifdef _WIN32
/// The text for a cause with %1 replaced by the path's real UTF-16 name (Windows), which keeps
/// the characters that code page 932 lacks.
std::wstring FileErrorWideText(FileErrorCause cause, const FilePath& path);
#endif

}  // namespace tilemo
