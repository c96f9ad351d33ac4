#include "files/gzip_source.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "files/font_format_error.h"

namespace tilemo {

namespace {

// zlib's inflate with a gzip wrapper only: 15 is the largest window deflate uses, and 16 asks
// for the gzip header and trailer to be read and checked (a zlib or raw stream is refused).
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

// zlib tells what is wrong with the data only in words, in strm->msg; these are its words (the
// same since zlib 1.2.0) and ours for them.
struct DataError {
  const char* zlib;
  const char* reason;
};
constexpr DataError kDataErrors[] = {
    {"incorrect header check", "not gzip data"},
    {"unknown compression method", "gzip data compressed by a method other than deflate"},
    {"unknown header flags set", "gzip header with reserved flags set"},
    {"header crc mismatch", "the gzip header's check sum does not match the header"},
    {"invalid block type", "a compressed block of the reserved type 3"},
    {"invalid stored block lengths", "a stored block's length is corrupt"},
    {"too many length or distance symbols", "a compressed block declares too many codes"},
    {"invalid code lengths set", "a compressed block's Huffman code is invalid"},
    {"invalid literal/lengths set", "a compressed block's Huffman code is invalid"},
    {"invalid distances set", "a compressed block's Huffman code is invalid"},
    {"invalid bit length repeat", "a compressed block repeats code lengths wrongly"},
    {"invalid code -- missing end-of-block", "a compressed block has no end code"},
    {"invalid literal/length code", "the compressed data holds an invalid length code"},
    {"invalid distance code", "the compressed data holds an invalid distance code"},
    {"invalid distance too far back", "the compressed data refers back before its start"},
    {"incorrect data check", "the gzip check sum does not match the data"},
    {"incorrect length check", "the gzip length does not match the data"},
};

std::string DataErrorReason(const char* zlibMessage) {
  const std::string message = zlibMessage != nullptr ? zlibMessage : "";
  for (const DataError& known : kDataErrors) {
    if (message == known.zlib) return known.reason;
  }
  return "the compressed data is corrupt (" + message + ")";
}

// zlib allocates its state and its window through these, so a budget sees what it really
// takes. A claim refused becomes zlib's Z_MEM_ERROR: no exception may pass through zlib's C.
voidpf Allocate(voidpf budget, uInt items, uInt size) {
  if (size != 0 && items > SIZE_MAX / size) return Z_NULL;
  const std::size_t bytes = std::size_t{items} * size;
  if (budget != nullptr) {
    try {
      static_cast<MemoryBudget*>(budget)->Claim(bytes);
    } catch (const std::bad_alloc&) {
      return Z_NULL;
    }
  }
  return std::malloc(bytes);
}

void Release(voidpf, voidpf address) { std::free(address); }

}  // namespace

struct GzipSource::Inflater {
  Inflater(SeekableSource& source, const std::string& path, MemoryBudget* budget, std::size_t inputBlock)
      : source(source), path(path), inputBlock(std::clamp<std::size_t>(inputBlock, 2, UINT_MAX)) {
    // zlib's own state and window are claimed as zlib allocates them.
    if (budget != nullptr) budget->Claim(sizeof(Inflater) + this->inputBlock);
    input.reset(new unsigned char[this->inputBlock]);
    stream.zalloc = Allocate;
    stream.zfree = Release;
    stream.opaque = budget;
    const int status = inflateInit2(&stream, kGzipWindowBits);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK) throw std::runtime_error(std::string("zlib cannot start: ") + zError(status));
  }
  ~Inflater() { inflateEnd(&stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  [[noreturn]] void Fail(const std::string& reason) const { throw FontFormatError(path, reason); }

  // Back to the top of the stream, the source already there; zlib keeps its buffers.
  void Restart() {
    inflateReset(&stream);
    stream.avail_in = 0;
    inputEnded = false;
    memberEnded = false;
    ended = false;
  }

  // Reads more of the source after the input zlib has not taken yet; false at its end.
  bool Fill() {
    if (inputEnded) return false;
    if (stream.avail_in > 0) std::memmove(input.get(), stream.next_in, stream.avail_in);
    const std::size_t n = source.Read(reinterpret_cast<char*>(input.get()) + stream.avail_in,
                                      inputBlock - stream.avail_in);
    stream.next_in = input.get();
    stream.avail_in += static_cast<uInt>(n);
    if (n == 0) inputEnded = true;
    return n > 0;
  }

  // Another member may follow the one that ended; anything else after it is ignored, as gzip
  // does with trailing zeros.
  bool NextMemberFollows() {
    while (stream.avail_in < 2 && Fill()) {
    }
    return stream.avail_in >= 2 && stream.next_in[0] == 0x1F && stream.next_in[1] == 0x8B;
  }

  // Fills out with up to capacity bytes; 0 only at the end of the last member.
  std::size_t Read(char* out, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && !ended) {
      if (memberEnded) {
        if (!NextMemberFollows()) {
          ended = true;
          break;
        }
        inflateReset(&stream);
        memberEnded = false;
      }
      if (stream.avail_in == 0) Fill();
      stream.next_out = reinterpret_cast<unsigned char*>(out + n);
      stream.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity - n, UINT_MAX));
      const int status = inflate(&stream, Z_NO_FLUSH);
      n = static_cast<std::size_t>(reinterpret_cast<char*>(stream.next_out) - out);
      switch (status) {
        case Z_OK: break;
        case Z_STREAM_END: memberEnded = true; break;
        // No progress with room for output: the input ran out before the member's end.
        case Z_BUF_ERROR: Fail("the compressed data ends too soon");
        case Z_MEM_ERROR: throw std::bad_alloc();
        default: Fail(DataErrorReason(stream.msg));
      }
    }
    return n;
  }

  SeekableSource& source;
  const std::string& path;
  // At least 2, room to tell whether another member begins; at most what zlib counts in.
  std::size_t inputBlock;
  std::unique_ptr<unsigned char[]> input;
  z_stream stream{};
  bool inputEnded = false;
  bool memberEnded = false;
  bool ended = false;
};

bool LooksLikeGzip(const char* bytes, std::size_t size) {
  return size >= 3 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B && bytes[2] == 8;
}

GzipSource::GzipSource(SeekableSource& compressed, std::string path, MemoryBudget* budget,
                       std::uint64_t maxOutput, std::size_t inputBlock)
    : compressed_(compressed), path_(std::move(path)), maxOutput_(maxOutput), inputBlock_(inputBlock) {
  inflater_ = std::make_unique<Inflater>(compressed_, path_, budget, inputBlock_);
  if (budget != nullptr) budget->Claim(kKeptTop);
  top_.reserve(kKeptTop);
}

GzipSource::~GzipSource() = default;

std::size_t GzipSource::Read(char* buffer, std::size_t capacity) {
  // After a seek back to the top, the bytes kept come first; only while every byte inflated
  // so far is among them, so the inflater goes on right after the last one.
  if (position_ < inflated_) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, inflated_ - position_));
    std::memcpy(buffer, top_.data() + position_, n);
    position_ += n;
    return n;
  }
  const std::size_t n = inflater_->Read(buffer, capacity);
  if (inflated_ < kKeptTop) top_.append(buffer, std::min<std::size_t>(n, kKeptTop - inflated_));
  inflated_ += n;
  position_ += n;
  if (position_ > maxOutput_) {
    throw FontFormatError(path_, MoreThanAnyFont("decompresses to", maxOutput_));
  }
  return n;
}

void GzipSource::Seek(std::uint64_t offset) {
  if (offset < position_) {
    if (inflated_ <= top_.size()) {
      position_ = offset;
      return;
    }
    compressed_.Seek(0);
    inflater_->Restart();
    position_ = 0;
    inflated_ = 0;
    top_.clear();
  }
  char scratch[16 * 1024];
  while (position_ < offset) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, offset - position_));
    if (Read(scratch, want) == 0) break;
  }
}

}  // namespace tilemo
