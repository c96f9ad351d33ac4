/*
 * Gathers the font search settings from the process environment and the program's own location,
 * and lists and tests files through the wide Win32 calls. Text is converted at this boundary:
 * UTF-8 towards the callers, UTF-16 towards the system.
 */
#include <windows.h>

#include "catalog/font_search.h"
#include "text/utf8_wide.h"

namespace tilemo {

namespace {

// Read in UTF-16 and kept as UTF-8, the form of every path inside the program (FilePath), so a
// folder such as C:\Users\José\AppData\Local keeps its name.
std::optional<std::string> Variable(const wchar_t* name) {
  // This size counts the terminating null, so a variable set to nothing gives 1, not 0, and comes
  // back as an empty string rather than none.
  const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring value(needed, L'\0');
  const DWORD got = GetEnvironmentVariableW(name, value.data(), needed);
  // The second call's count leaves out the null, which this cuts off.
  value.resize(got);
  return WideToUtf8(value);
}

std::optional<std::string> ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return std::nullopt;
    // A count equal to the buffer's size means the path was cut short; the buffer then doubles,
    // 260 to 520 and on, until the path fits.
    if (got < path.size()) {
      path.resize(got);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::nullopt;
  return WideToUtf8(path.substr(0, slash));
}

}  // namespace

SearchEnvironment ProcessSearchEnvironment() {
  SearchEnvironment environment;
  environment.fontPath = Variable(L"TILEMO_FONT_PATH");
  environment.defaultFont = Variable(L"TILEMO_FONT");
  environment.localAppData = Variable(L"LOCALAPPDATA");
  environment.programFolder = ProgramFolder();
  return environment;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((Utf8ToWide(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    // This drops "." and ".." as well, both being folders.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    files.push_back(WideToUtf8(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace tilemo
