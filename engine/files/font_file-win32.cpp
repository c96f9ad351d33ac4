// The font file on Windows: CreateFileW for reading an existing file with share mode 0, so
// that a font another program holds open (even only for reading) gives a sharing violation.
#include <windows.h>

#include <cstdint>

#include "files/font_file.h"
#include "files/font_file_error.h"
#include "text/cp932_wide.h"
#include "text/utf8_wide.h"

namespace tilemo {

namespace {

FileErrorCause CauseFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return FileErrorCause::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return FileErrorCause::kBadPath;
    case ERROR_TOO_MANY_OPEN_FILES: return FileErrorCause::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return FileErrorCause::kAccessDenied;
    case ERROR_SHARING_VIOLATION: return FileErrorCause::kSharingViolation;
    case ERROR_LOCK_VIOLATION: return FileErrorCause::kLockViolation;
    default: return FileErrorCause::kGeneric;
  }
}

// The classic path limit, counted in code page 932 bytes of the absolute path (a character
// without a form as its stand-in '?'): the Windows program's rule, whatever form the path has
// inside the program.
constexpr std::size_t kMaxPathBytes = MAX_PATH;

}  // namespace

FilePath::FilePath(std::string bytes) : bytes_(std::move(bytes)) {
  valid_ = Utf8ToWide(bytes_, wide_) && bytes_.find('\0') == std::string::npos;
}

FilePath::FilePath(std::wstring wide) : bytes_(WideToUtf8(wide)), wide_(std::move(wide)) {
  valid_ = wide_.find(L'\0') == std::wstring::npos;
}

FilePath operator+(const std::string& prefix, const FilePath& name) {
  FilePath path(prefix);
  path.bytes_ += name.bytes_;
  path.wide_ += name.wide_;
  path.valid_ = path.valid_ && name.valid_;
  return path;
}

struct FontFile::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
  const void* view = nullptr;  // the whole file, once InPlace has mapped it
  bool mapTried = false;
};

FontFile::FontFile(const FilePath& path) : handle_(std::make_unique<Handle>()) {
  if (!path.valid()) throw FontFileError(FileErrorCause::kBadPath, ERROR_INVALID_NAME, path);
  const std::wstring& widePath = path.wide();
  // The absolute path is resolved now, against the current folder of this moment, so a read
  // error names the file that was actually opened. A path that would not fit the classic limit
  // is refused before the system is asked; we report it as an invalid path.
  const DWORD needed = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  std::wstring fullPath(needed == 0 ? 0 : needed, L'\0');
  const DWORD got = needed == 0 ? 0 : GetFullPathNameW(widePath.c_str(), needed, fullPath.data(), nullptr);
  if (got == 0 || got >= needed) {
    throw FontFileError(FileErrorCause::kBadPath, GetLastError(), path);
  }
  fullPath.resize(got);
  if (WideToCp932(fullPath).size() >= kMaxPathBytes) {
    throw FontFileError(FileErrorCause::kBadPath, ERROR_FILENAME_EXCED_RANGE, path);
  }
  absolutePath_ = FilePath(std::move(fullPath));
  const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, 0 /* no sharing */, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    throw FontFileError(CauseFromWin32(error), static_cast<long>(error), path);
  }
  handle_->file = file;
  LARGE_INTEGER size;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
    size_ = static_cast<std::uint64_t>(size.QuadPart);
  }
}

FontFile::~FontFile() {
  if (!handle_) return;
  if (handle_->view != nullptr) UnmapViewOfFile(handle_->view);
  if (handle_->mapping != nullptr) CloseHandle(handle_->mapping);
  if (handle_->file != INVALID_HANDLE_VALUE) CloseHandle(handle_->file);
}

std::optional<std::string_view> FontFile::InPlace() {
  if (!size_ || *size_ > SIZE_MAX) return std::nullopt;
  // CreateFileMapping refuses an empty file (ERROR_FILE_INVALID).
  if (*size_ == 0) return std::string_view();
  if (!handle_->mapTried) {
    handle_->mapTried = true;
    handle_->mapping = CreateFileMappingW(handle_->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (handle_->mapping != nullptr) handle_->view = MapViewOfFile(handle_->mapping, FILE_MAP_READ, 0, 0, 0);
  }
  if (handle_->view == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(handle_->view), static_cast<std::size_t>(*size_));
}

std::size_t FontFile::Read(char* buffer, std::size_t capacity) {
  // ReadFile takes a 32-bit count; a smaller block is simply a shorter read.
  const DWORD want = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!ReadFile(handle_->file, buffer, want, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    throw FontFileError(FileErrorCause::kGeneric, static_cast<long>(error), absolutePath_);
  }
  return got;
}

void FontFile::Seek(std::uint64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(handle_->file, distance, nullptr, FILE_BEGIN)) {
    const DWORD error = GetLastError();
    throw FontFileError(FileErrorCause::kGeneric, static_cast<long>(error), absolutePath_);
  }
}

}  // namespace tilemo
