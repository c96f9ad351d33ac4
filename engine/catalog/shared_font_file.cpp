/*
 * Reads a font file through a C stream with 64-bit offsets. The constructor measures the file by
 * seeking to its end, then rewinds so that the first Read starts at byte 0; Read and Seek share
 * the stream's one position. A failed open stays silent until one of them throws.
 */
#include "catalog/shared_font_file.h"

#include "files/font_file_error.h"

namespace tilemo {

namespace {

// The platform's 64-bit seek and tell, for font files past 2 GiB where long is 32 bits.
#ifdef _WIN32
int SeekTo(std::FILE* file, std::uint64_t offset) { return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET); }
int SeekToEnd(std::FILE* file) { return _fseeki64(file, 0, SEEK_END); }
std::int64_t Tell(std::FILE* file) { return _ftelli64(file); }
#else
int SeekTo(std::FILE* file, std::uint64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET); }
int SeekToEnd(std::FILE* file) { return fseeko(file, 0, SEEK_END); }
std::int64_t Tell(std::FILE* file) { return ftello(file); }
#endif

}  // namespace

SharedFontFile::SharedFontFile(const std::string& path) : path_(path), file_(OpenSharedForReading(path)) {
  if (!file_ || SeekToEnd(file_.get()) != 0) return;
  const std::int64_t size = Tell(file_.get());
  // Tell gives -1 on failure; size_ then stays empty instead of becoming a huge unsigned number.
  if (size >= 0) size_ = static_cast<std::uint64_t>(size);
  SeekTo(file_.get(), 0);
}

std::size_t SharedFontFile::Read(char* buffer, std::size_t capacity) {
  if (!file_) throw FontFileError(FileErrorCause::kGeneric, 0, FilePath(path_));
  const std::size_t got = std::fread(buffer, 1, capacity, file_.get());
  // Zero bytes without the error flag is the end of the file, returned as 0.
  if (got == 0 && std::ferror(file_.get())) throw FontFileError(FileErrorCause::kGeneric, 0, FilePath(path_));
  return got;
}

void SharedFontFile::Seek(std::uint64_t offset) {
  if (!file_ || SeekTo(file_.get(), offset) != 0) throw FontFileError(FileErrorCause::kGeneric, 0, FilePath(path_));
}

}  // namespace tilemo
