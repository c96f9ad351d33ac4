#include "sources/outline/freetype_face.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "files/font_format_error.h"
#include "sources/outline/freetype_errors.h"

namespace tilemo {

namespace {

// FT_Open_Face's face index: the face in its low 16 bits, a variation font's named instance
// above them, which is not a face of its own.
constexpr long kMostFaceIndex = 0xFFFF;

}  // namespace

std::uint64_t SourceSize(SeekableSource& source) {
  char byte;
  auto holds = [&](std::uint64_t offset) {
    source.Seek(offset);
    return source.Read(&byte, 1) == 1;
  };
  if (!holds(0)) return 0;
  // The size lies in (readable, past]: doubled until past the end, then halved to the byte.
  std::uint64_t readable = 0;
  std::uint64_t past = 1;
  while (holds(past)) {
    readable = past;
    if (past > (std::uint64_t{1} << 62)) return past;  // no file is that large
    past *= 2;
  }
  while (past - readable > 1) {
    const std::uint64_t middle = readable + (past - readable) / 2;
    (holds(middle) ? readable : past) = middle;
  }
  return past;
}

void* FreeTypeFace::Allocate(FT_Memory memory, long size) {
  auto* state = static_cast<MemoryState*>(memory->user);
  if (size <= 0) return nullptr;
  if (state->budget != nullptr) {
    try {
      state->budget->Claim(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      state->exhausted = true;
      return nullptr;
    }
  }
  return std::malloc(static_cast<std::size_t>(size));
}

void FreeTypeFace::Free(FT_Memory, void* block) { std::free(block); }

void* FreeTypeFace::Reallocate(FT_Memory memory, long current, long wanted, void* block) {
  auto* state = static_cast<MemoryState*>(memory->user);
  if (wanted <= 0) return nullptr;
  if (state->budget != nullptr && wanted > current) {
    try {
      state->budget->Claim(static_cast<std::size_t>(wanted - current));
    } catch (const std::bad_alloc&) {
      state->exhausted = true;
      return nullptr;
    }
  }
  return std::realloc(block, static_cast<std::size_t>(wanted));
}

unsigned long FreeTypeFace::ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                       unsigned long count) {
  auto* state = static_cast<StreamState*>(stream->descriptor.pointer);
  try {
    state->source->Seek(offset);
    // A count of 0 asks only to seek: 0 for success.
    if (count == 0) return 0;
    return static_cast<unsigned long>(ReadFully(*state->source, reinterpret_cast<char*>(buffer), count));
  } catch (...) {
    state->failure = std::current_exception();
    return count == 0 ? 1 : 0;
  }
}

FreeTypeFace::FreeTypeFace(SeekableSource& source, const std::string& path, long index, MemoryBudget& budget)
    : path_(path) {
  if (index < 0 || index > kMostFaceIndex) throw FontFormatError(path, "has no face " + std::to_string(index));
  memoryState_.budget = &budget;
  memory_.user = &memoryState_;
  memory_.alloc = &Allocate;
  memory_.free = &Free;
  memory_.realloc = &Reallocate;
  FT_Library library = nullptr;
  if (FT_New_Library(&memory_, &library) != 0) throw std::bad_alloc();
  library_.reset(library);
  FT_Add_Default_Modules(library);
  // As FT_Init_FreeType does: the FREETYPE_PROPERTIES environment variable sets the drivers'
  // defaults, so the art matches what other FreeType programs render on this system.
  FT_Set_Default_Properties(library);

  const std::uint64_t size = SourceSize(source);
  if (size > ULONG_MAX) throw FontFormatError(path, "is too large for FreeType");
  streamState_.source = &source;
  stream_.size = static_cast<unsigned long>(size);
  stream_.descriptor.pointer = &streamState_;
  stream_.read = &ReadStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream_;
  FT_Face face = nullptr;
  const FT_Error error = FT_Open_Face(library, &args, index, &face);
  if (error != 0 && index > 0 && FT_ERROR_BASE(error) == FT_Err_Invalid_Argument && !streamState_.failure) {
    // A face past the last: say how many there are. A negative index asks for the count only.
    FT_Face count = nullptr;
    if (FT_Open_Face(library, &args, -1, &count) == 0) {
      const long faces = count->num_faces;
      FT_Done_Face(count);
      if (index >= faces) {
        throw FontFormatError(path, "has " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                                        "; no face " + std::to_string(index));
      }
    }
  }
  Check(error, "cannot open the face");
  face_.reset(face);
  memoryState_.budget = nullptr;  // the caller's, which may be gone by the next call
}

FreeTypeFace::~FreeTypeFace() { memoryState_.budget = nullptr; }

void FreeTypeFace::Check(FT_Error error, const std::string& doing) {
  const std::exception_ptr failure = streamState_.failure;
  const bool exhausted = memoryState_.exhausted;
  streamState_.failure = nullptr;
  memoryState_.exhausted = false;
  if (error == 0) return;
  if (failure) std::rethrow_exception(failure);
  if (exhausted || FT_ERROR_BASE(error) == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  throw FontFormatError(path_, doing + ": " + FreeTypeErrorText(error));
}

}  // namespace tilemo
