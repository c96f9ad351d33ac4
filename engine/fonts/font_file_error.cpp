/*
 * Turns the cause of a failed file operation into the message a FontFileError carries: the cause
 * picks a pattern and the path fills it in.
 */
#include "fonts/font_file_error.h"

#include "request/messages.h"

namespace tilemo {

const char* FileErrorPattern(FileErrorCause cause) {
  const char* pattern = messages::kFileGeneric;
  switch (cause) {
    case FileErrorCause::kGeneric: pattern = messages::kFileGeneric; break;
    case FileErrorCause::kFileNotFound: pattern = messages::kFileNotFound; break;
    case FileErrorCause::kBadPath: pattern = messages::kFileBadPath; break;
    case FileErrorCause::kTooManyOpenFiles: pattern = messages::kFileTooManyOpen; break;
    case FileErrorCause::kAccessDenied: pattern = messages::kFileAccessDenied; break;
    case FileErrorCause::kSharingViolation: pattern = messages::kFileSharingViolation; break;
    case FileErrorCause::kLockViolation: pattern = messages::kFileLockViolation; break;
  }
  return pattern;
}

std::string FileErrorText(FileErrorCause cause, const std::string& path) {
  std::string text = FileErrorPattern(cause);
  // Replaces just the first %1, so a %1 inside the path survives; a pattern without one stays
  // unchanged.
  const std::string::size_type at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

// The message is built from cause_ and path_, as path has been moved from, so the class must
// declare both before message_.
FontFileError::FontFileError(FileErrorCause cause, long osError, FilePath path)
    : cause_(cause), osError_(osError), path_(std::move(path)), message_(FileErrorText(cause_, path_.bytes())) {}

}  // namespace tilemo
