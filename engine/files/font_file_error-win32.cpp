// The error texts with a file's real UTF-16 name, which shows characters code page 932 lacks.
#include "files/font_file_error.h"

namespace tilemo {

std::wstring FileErrorWideText(FileErrorCause cause, const FilePath& path) {
  const std::string pattern = FileErrorPattern(cause);
  std::wstring text(pattern.begin(), pattern.end());  // the patterns are ASCII
  const std::wstring::size_type at = text.find(L"%1");
  if (at != std::wstring::npos) text.replace(at, 2, path.wide());
  return text;
}

}  // namespace tilemo
