#include "sources/outline/freetype_face.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <new>
#include <set>

#include "files/font_format_error.h"
#include "sources/outline/freetype_errors.h"

namespace tilemo {

namespace {

// FT_Open_Face's face index: the face in its low 16 bits, a variation font's named instance
// above them, which is not a face of its own.
constexpr long kMostFaceIndex = 0xFFFF;

// FreeType reads a font a few bytes at a time, going back and forth between a few places (the
// glyph index, the metrics, the glyphs): the blocks around them, read once, serve most of
// these reads without a system call each.
constexpr std::size_t kReadAheadBlock = 4096;
constexpr std::size_t kReadAheadBlocks = 16;

}  // namespace

std::uint64_t SourceSize(SeekableSource& source) {
  if (const std::optional<std::uint64_t> size = source.Size()) return *size;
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

const FreeTypeFace::ReadAhead& FreeTypeFace::StreamState::BlockHolding(std::uint64_t offset) {
  const std::uint64_t start = offset - offset % kReadAheadBlock;
  ++clock;
  ReadAhead* oldest = nullptr;
  for (ReadAhead& block : blocks) {
    if (block.lastUse != 0 && block.start == start) {
      block.lastUse = clock;
      return block;
    }
    if (oldest == nullptr || block.lastUse < oldest->lastUse) oldest = &block;
  }
  if (blocks.size() < kReadAheadBlocks) {
    blocks.emplace_back();
    oldest = &blocks.back();
  }
  oldest->lastUse = 0;  // not valid until read whole
  oldest->bytes.resize(kReadAheadBlock);
  source->Seek(start);
  oldest->bytes.resize(ReadFully(*source, oldest->bytes.data(), kReadAheadBlock));
  oldest->start = start;
  oldest->lastUse = clock;
  return *oldest;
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
  // A count of 0 asks only to seek, which FreeType leaves to this function to bound: 0 for
  // success. Every read below seeks for itself.
  if (count == 0) return offset > stream->size ? 1 : 0;
  try {
    if (count > kReadAheadBlock) {
      state->source->Seek(offset);
      return static_cast<unsigned long>(ReadFully(*state->source, reinterpret_cast<char*>(buffer), count));
    }
    unsigned long copied = 0;
    while (copied < count) {
      const std::uint64_t at = offset + copied;
      const ReadAhead& block = state->BlockHolding(at);
      const std::uint64_t within = at - block.start;
      if (within >= block.bytes.size()) break;  // the end of the source
      const std::size_t n = std::min<std::uint64_t>(count - copied, block.bytes.size() - within);
      std::memcpy(buffer + copied, block.bytes.data() + within, n);
      copied += static_cast<unsigned long>(n);
    }
    return copied;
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

  FT_Open_Args args{};
  if (const std::optional<std::string_view> bytes = source.InPlace()) {
    // Bytes in place are read by FreeType where they lie: the tables it keeps (the character
    // map, the glyph index, the metrics) are then not copied, which for a large face is most of
    // the work of drawing a word.
    if (bytes->size() > static_cast<std::size_t>(LONG_MAX)) throw FontFormatError(path, "is too large for FreeType");
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = reinterpret_cast<const FT_Byte*>(bytes->data());
    args.memory_size = static_cast<FT_Long>(bytes->size());
  } else {
    const std::uint64_t size = SourceSize(source);
    if (size > ULONG_MAX) throw FontFormatError(path, "is too large for FreeType");
    streamState_.source = &source;
    stream_.size = static_cast<unsigned long>(size);
    stream_.descriptor.pointer = &streamState_;
    stream_.read = &ReadStream;
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream_;
  }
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

std::vector<int> StrikeSizes(FT_Face face) {
  std::set<int> sizes;
  for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
    sizes.insert(static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6));
  }
  return std::vector<int>(sizes.begin(), sizes.end());
}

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
