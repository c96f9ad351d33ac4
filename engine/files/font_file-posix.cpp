// The font file on POSIX systems: a plain read-only open; errno mapped onto the same causes
// that the Windows build reports.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/font_file.h"
#include "files/font_file_error.h"
#include "files/font_format_error.h"

namespace tilemo {

namespace {

FileErrorCause CauseFromErrno(int error) {
  switch (error) {
    case ENOENT: return FileErrorCause::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return FileErrorCause::kBadPath;
    case EACCES:
    case EPERM:
    case EISDIR: return FileErrorCause::kAccessDenied;
    case EMFILE:
    case ENFILE: return FileErrorCause::kTooManyOpenFiles;
    default: return FileErrorCause::kGeneric;
  }
}

// The absolute form of a relative path, with "." components dropped, as the read error names it.
std::string AbsolutePathOf(const std::string& path) {
  std::string base;
  if (path.empty() || path[0] != '/') {
    std::string cwd(PATH_MAX, '\0');
    if (getcwd(cwd.data(), cwd.size()) != nullptr) base = cwd.c_str();
  }
  std::string result = base;
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (result.empty() || result.back() != '/') result += '/';
      result += part;
    }
    start = end + 1;
  }
  return result.empty() ? "/" : result;
}

}  // namespace

FilePath::FilePath(std::string bytes) : bytes_(std::move(bytes)) {}

FilePath operator+(const std::string& prefix, const FilePath& name) { return FilePath(prefix + name.bytes_); }

struct FontFile::Handle {
  int fd = -1;
  void* mapped = nullptr;  // the whole file, once InPlace has mapped it
  std::size_t mappedSize = 0;
  bool mapTried = false;
};

FontFile::FontFile(const FilePath& path) : handle_(std::make_unique<Handle>()) {
  const int fd = ::open(path.bytes().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw FontFileError(CauseFromErrno(error), error, path);
  }
  // A folder opens fine for reading on POSIX but not on Windows, where it is refused with
  // "access denied"; report it the same way here.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw FontFileError(FileErrorCause::kAccessDenied, EISDIR, path);
  }
  // A pipe, FIFO or socket cannot seek (lseek fails with ESPIPE), and a character device may
  // seek yet give other bytes when read again (a terminal, /dev/zero): only files and block
  // devices are read where they lie.
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode)) seekable_ = false;
  if (S_ISREG(info.st_mode)) size_ = static_cast<std::uint64_t>(info.st_size);
  handle_->fd = fd;
  absolutePath_ = AbsolutePathOf(path.bytes());
  path_ = path.bytes();
}

FontFile::~FontFile() {
  if (!handle_) return;
  if (handle_->mapped != nullptr) ::munmap(handle_->mapped, handle_->mappedSize);
  if (handle_->fd >= 0) ::close(handle_->fd);
}

std::optional<std::string_view> FontFile::InPlace() {
  if (!size_ || *size_ > SIZE_MAX) return std::nullopt;
  if (*size_ == 0) return std::string_view();
  if (!handle_->mapTried) {
    handle_->mapTried = true;
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(*size_), PROT_READ, MAP_PRIVATE, handle_->fd, 0);
    if (mapped != MAP_FAILED) {
      handle_->mapped = mapped;
      handle_->mappedSize = static_cast<std::size_t>(*size_);
    }
  }
  if (handle_->mapped == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(handle_->mapped), handle_->mappedSize);
}

std::size_t FontFile::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = ::read(handle_->fd, buffer, capacity);
    if (n >= 0) {
      streamed_ += seekable_ ? 0 : static_cast<std::uint64_t>(n);
      if (streamed_ > kMaxFontBytes) throw FontFormatError(path_, MoreThanAnyFont("holds", kMaxFontBytes));
      return static_cast<std::size_t>(n);
    }
    if (errno == EINTR) continue;
    throw FontFileError(FileErrorCause::kGeneric, errno, absolutePath_);
  }
}

void FontFile::Seek(std::uint64_t offset) {
  if (::lseek(handle_->fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    throw FontFileError(FileErrorCause::kGeneric, errno, absolutePath_);
  }
}

}  // namespace tilemo
