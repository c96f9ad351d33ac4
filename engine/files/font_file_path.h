// A font file's name as the program keeps it.
#pragma once

#include <string>

namespace tilemo {

/// A font file's name. Inside the program a path is bytes in a std::string: on Windows UTF-8,
/// made UTF-16 only at the system call (CreateFileW and its kin), so that every name Windows
/// can spell (José, 波〜線.bdf, 한글, emoji) passes through the shared code unchanged and opens
/// by its real name; elsewhere the bytes the system takes.
class FilePath {
 public:
  /// From bytes: UTF-8 on Windows (bytes that are not well-formed UTF-8, or a NUL, give a path
  /// that never opens), the system's own bytes elsewhere.
  FilePath(std::string bytes);
  FilePath(const char* bytes) : FilePath(std::string(bytes)) {}
#ifdef _WIN32
  /// From UTF-16, as Windows names files (a NUL gives a path that never opens). The file opens by
  /// this very name, even one with an unpaired surrogate, which bytes() shows as U+FFFD.
  FilePath(std::wstring wide);
  /// The name in UTF-16, as the system calls take it (malformed UTF-8 shows as U+FFFD).
  const std::wstring& wide() const { return wide_; }
#endif

  /// The name as bytes: UTF-8 on Windows.
  const std::string& bytes() const { return bytes_; }
  /// False when the name cannot name a file (Windows: bytes that are not UTF-8, or a NUL).
  bool valid() const { return valid_; }

  /// The path of name inside the folder prefix (bytes, as for the constructor), e.g. "./font/".
  friend FilePath operator+(const std::string& prefix, const FilePath& name);
  friend bool operator==(const FilePath& a, const FilePath& b) {
    return a.bytes_ == b.bytes_ && a.valid_ == b.valid_
#ifdef _WIN32
           && a.wide_ == b.wide_
#endif
        ;
  }
  friend bool operator!=(const FilePath& a, const FilePath& b) { return !(a == b); }

 private:
  std::string bytes_;
#ifdef _WIN32
  std::wstring wide_;
#endif
  bool valid_ = true;
};

}  // namespace tilemo
