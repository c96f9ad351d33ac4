/*
 * Builds an error's text by putting the path into the cause's pattern.
 */
#include "files/font_file_error.h"

namespace tilemo {

const char* FileErrorPattern(FileErrorCause cause) {
  switch (cause) {
    // Shares the last return with any value outside the enum.
    case FileErrorCause::kGeneric: break;
    case FileErrorCause::kFileNotFound: return "%1 was not found.";
    case FileErrorCause::kBadPath: return "%1 contains an invalid path.";
    case FileErrorCause::kTooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case FileErrorCause::kAccessDenied: return "Access to %1 was denied.";
    case FileErrorCause::kSharingViolation: return "A sharing violation occurred while accessing %1.";
    case FileErrorCause::kLockViolation: return "A locking violation occurred while accessing %1.";
  }
  return "An unknown error occurred while accessing %1.";
}

std::string FileErrorText(FileErrorCause cause, const std::string& path) {
  std::string text = FileErrorPattern(cause);
  const std::string::size_type at = text.find("%1");
  // Replaces the pattern's own %1 only: a path "a%1.bdf" that is not found gives "a%1.bdf was not
  // found."
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

// Members initialize in declaration order, so message_ must stay declared after cause_ and path_;
// it reads path_ because the parameter has been moved from.
FontFileError::FontFileError(FileErrorCause cause, long osError, FilePath path)
    : cause_(cause), osError_(osError), path_(std::move(path)), message_(FileErrorText(cause_, path_.bytes())) {}

}  // namespace tilemo
