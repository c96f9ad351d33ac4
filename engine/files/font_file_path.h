// A font file's name as the operating system spells it.
#pragma once

#include <string>

namespace tilemo {

/// A font file's name. On Windows it keeps the UTF-16 name the system spells files in, so a
/// name without a code page 932 form (波〜線.bdf, straße.bdf, 한글.bdf) is opened by its real
/// name and errors can show it; elsewhere it is the bytes the system takes.
class FilePath {
 public:
  /// From bytes: code page 932 on Windows (bytes that are not valid code page 932, or a NUL,
  /// give a path that never opens), the system's own bytes elsewhere.
  FilePath(std::string bytes);
  FilePath(const char* bytes) : FilePath(std::string(bytes)) {}
#ifdef _WIN32
  /// From UTF-16, as Windows names files (a NUL gives a path that never opens).
  FilePath(std::wstring wide);
  /// The name in UTF-16 (made from bytes that are not code page 932: the bytes one for one).
  const std::wstring& wide() const { return wide_; }
#endif

  /// The name as bytes: on Windows in code page 932, with '?' for a character it lacks.
  const std::string& bytes() const { return bytes_; }
  /// False when the name cannot name a file (Windows: bytes that are not code page 932, or a NUL).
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
