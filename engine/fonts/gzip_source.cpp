/*
 * Inflates gzip data as a stream that can also be sought. GzipSource counts the bytes handed out
 * and enforces the output limit, while its Inflater does the decoding as a state machine that can
 * stop whenever the caller's buffer is full and resume at the next Read. Input passes through a
 * 64-bit bit buffer, and output is written straight to the caller, then copied into a 32 KiB
 * window for later matches. Going backwards means starting again from the first compressed byte.
 */
#include "fonts/gzip_source.h"

#include <algorithm>
#include <cstring>

#include "fonts/font_format_error.h"

namespace tilemo {

namespace {

// Must stay a power of two, because window positions are wrapped with kWindowSize - 1 as a mask.
constexpr std::size_t kWindowSize = 32 * 1024;  // the farthest a deflate match reaches back
constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kFastBits = 10;  // codes up to this long are found with one table lookup

// gzip header flags (RFC 1952, 2.3.1).
constexpr unsigned kFlagHeaderCrc = 0x02;
constexpr unsigned kFlagExtra = 0x04;
constexpr unsigned kFlagName = 0x08;
constexpr unsigned kFlagComment = 0x10;
constexpr unsigned kFlagReserved = 0xE0;

// Indexed by symbol - 257, with the number of extra bits in kLengthExtra: symbol 266 is entry 9,
// so base 13 plus one extra bit gives a length of 13 or 14.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Entry 10 with its 4 extra bits covers distances 33 to 48. The last entry reaches 24577 + 8191 =
// 32768, exactly kWindowSize.
constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                             33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the code lengths of its code length code.
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Works out what eight single-bit steps do to each byte value, so that Commit needs one lookup per
// byte. For n = 128 seven shifts leave 1, and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

const std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// A canonical Huffman code: a table for the short codes, and the counts and symbols in code
// order for the rest, decoded a bit at a time.
struct HuffmanCode {
  // A length is at least 1, so a filled entry cannot be 0: symbol 256 with a 7-bit code is stored
  // as 256 * 16 + 7 = 4103.
  std::uint16_t fast[1u << kFastBits];  // symbol << 4 | length; 0 when the code is longer
  std::uint16_t count[kMaxCodeBits + 1];
  std::uint16_t symbol[288];
};

}  // namespace

// Holds references to the source and the path, so both must outlive it. All progress lives in its
// fields, which lets a Read end in the middle of a block or a match.
struct GzipSource::Inflater {
  // A member runs from kMemberHeader to kBlockHeader, then through kStored or kCodes and back to
  // kBlockHeader for each block, then to kMemberTrailer, which leads to kMemberHeader again.
  enum class State { kMemberHeader, kBlockHeader, kStored, kCodes, kMemberTrailer, kEnd };

  // inputBlock must not be 0: a read of no bytes would look like the end of the input to Refill.
  Inflater(SeekableSource& source, const std::string& path, std::size_t inputBlock)
      : source(source), path(path), inputBlock(inputBlock), input(new std::uint8_t[inputBlock]) {}

  [[noreturn]] void Fail(const std::string& reason) const { throw FontFormatError(path, reason); }

  // --- Input bits, least significant first.
  void Refill() {
    // At 56 bits or fewer one more byte still fits, so the loop ends with 57 to 64 bits, more than
    // a single Take or Decode here uses.
    while (bitCount <= 56) {
      if (inPos == inEnd) {
        if (!inputEnded) {
          inEnd = source.Read(reinterpret_cast<char*>(input.get()), inputBlock);
          inPos = 0;
          if (inEnd == 0) inputEnded = true;
          continue;
        }
        // Past the end: zero bits stand in, and taking one of them means the data was cut off.
        paddingBits += 8;
        // The bits above bitCount are already zero, so raising the count is enough.
        bitCount += 8;
        continue;
      }
      bits |= std::uint64_t{input[inPos++]} << bitCount;
      bitCount += 8;
    }
  }
  // n must not exceed bitCount. Padding is the last thing held, so fewer bits left than
  // paddingBits means some of it was taken: with 3 real bits and 56 of padding, dropping 3 passes
  // and dropping 4 leaves 55 and fails.
  void Drop(unsigned n) {
    bits >>= n;
    bitCount -= n;
    if (bitCount < paddingBits) Fail("the compressed data ends too soon");
  }
  // n may be 0, which gives 0; length and distance codes without extra bits rely on that.
  unsigned Take(unsigned n) {
    if (bitCount < n) Refill();
    const unsigned value = static_cast<unsigned>(bits & ((std::uint64_t{1} << n) - 1));
    Drop(n);
    return value;
  }
  // Input arrives in whole bytes, so the remainder is what is left of the current byte: with 61
  // bits held, 5 are dropped.
  void AlignToByte() { Drop(bitCount % 8); }

  // --- Huffman codes.
  void Build(HuffmanCode& code, const std::uint8_t* lengths, unsigned n) {
    std::fill(std::begin(code.count), std::end(code.count), 0);
    for (unsigned i = 0; i < n; ++i) ++code.count[lengths[i]];
    code.count[0] = 0;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
      // left is the number of codes still free at this length. Lengths 1, 2, 2 give 1 and then 0,
      // a full code; three codes of length 1 give -1.
      left = left * 2 - code.count[len];
      if (left < 0) Fail("a Huffman code in the compressed data is over-subscribed");
    }
    std::uint16_t offsets[kMaxCodeBits + 2] = {};
    // offsets[len] is where the symbols of that length start in code.symbol. Lengths {2, 1, 0, 2}
    // give offsets 0 for length 1 and 1 for length 2, so the symbols are stored as 1, 0, 3.
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + code.count[len];
    for (unsigned i = 0; i < n; ++i) {
      if (lengths[i] != 0) code.symbol[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
    }
    std::fill(std::begin(code.fast), std::end(code.fast), 0);
    unsigned next = 0;  // canonical code of the next symbol, most significant bit first
    unsigned index = 0;
    for (unsigned len = 1; len <= kFastBits; ++len) {
      for (unsigned k = 0; k < code.count[len]; ++k, ++next, ++index) {
        unsigned reversed = 0;
        // Codes are sent first bit first but the bit buffer is read from its low end, so the code
        // is reversed for the index. The 2-bit code 10 becomes 01 and fills entries 1, 5, 9 and so
        // on, whatever bits follow it.
        for (unsigned b = 0; b < len; ++b) reversed |= ((next >> b) & 1u) << (len - 1 - b);
        const auto entry = static_cast<std::uint16_t>(code.symbol[index] << 4 | len);
        for (unsigned fill = reversed; fill < (1u << kFastBits); fill += 1u << len) code.fast[fill] = entry;
      }
      // The next length continues from the next free code with a zero appended: after the single
      // 1-bit code 0, the 2-bit codes start at 10.
      next <<= 1;
    }
  }

  unsigned Decode(const HuffmanCode& code) {
    // Guarantees enough bits for the longest code; near the end of the input some may be padding,
    // which Drop detects.
    if (bitCount < kMaxCodeBits) Refill();
    const std::uint16_t entry = code.fast[bits & ((1u << kFastBits) - 1)];
    if (entry != 0) {
      Drop(entry & 15u);
      return entry >> 4;
    }
    // A longer code: walk the lengths, as the canonical order allows.
    int first = 0;
    int index = 0;
    int value = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
      value |= static_cast<int>((bits >> (len - 1)) & 1u);
      const int count = code.count[len];
      // Codes of one length are consecutive, from first on, and index is the place of the first
      // one's symbol. With the lengths {2, 1, 0, 2}, bits 1, 1 miss at length 1; at length 2 value
      // is 3, first is 2 and index is 1, which picks symbol[2] = 3.
      if (value - count < first) {
        Drop(len);
        return code.symbol[index + (value - first)];
      }
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    // Reached only when the code was incomplete, for instance a distance code with no symbols at
    // all.
    Fail("the compressed data holds a code no table defines");
  }

  void ReadFixedCodes() {
    std::uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    Build(literals, lengths, 288);
    std::fill(lengths, lengths + 30, 5);
    // Thirty 5-bit codes leave two of the 32 patterns undefined, and Decode fails on those.
    Build(distances, lengths, 30);
  }

  void ReadDynamicCodes() {
    const unsigned literalCount = Take(5) + 257;
    const unsigned distanceCount = Take(5) + 1;
    const unsigned lengthCodeCount = Take(4) + 4;
    // The fields could hold up to 288 and 32; the check keeps the counts within the lengths array
    // below.
    if (literalCount > 286 || distanceCount > 30) Fail("a compressed block declares too many codes");
    std::uint8_t lengths[286 + 30] = {};
    // Lengths that were not sent stay 0, so their symbols get no code.
    for (unsigned i = 0; i < lengthCodeCount; ++i) lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(Take(3));
    Build(lengthCode, lengths, 19);
    std::fill(std::begin(lengths), std::end(lengths), 0);
    // Literal and distance lengths form one run, so a repeat may cross from the first set into the
    // second.
    for (unsigned i = 0; i < literalCount + distanceCount;) {
      const unsigned symbol = Decode(lengthCode);
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      unsigned repeat;
      std::uint8_t value = 0;
      if (symbol == 16) {
        if (i == 0) Fail("a compressed block repeats a code length before the first");
        value = lengths[i - 1];
        repeat = 3 + Take(2);
      } else if (symbol == 17) {
        repeat = 3 + Take(3);
      } else {
        // Symbols 17 and 18 repeat zeros: 18 followed by the 7-bit value 5 stands for 16 of them.
        repeat = 11 + Take(7);
      }
      // Checked before the fill, which would otherwise write past the end of lengths.
      if (i + repeat > literalCount + distanceCount) Fail("a compressed block repeats code lengths too far");
      std::fill(lengths + i, lengths + i + repeat, value);
      i += repeat;
    }
    if (lengths[256] == 0) Fail("a compressed block has no end code");
    Build(literals, lengths, literalCount);
    Build(distances, lengths + literalCount, distanceCount);
  }

  // --- Output. Bytes go straight to the caller's buffer; the window and the check sum catch
  // up with them in bulk (Commit), at the end of each Read and before a member's trailer.
  void Commit(const char* out, std::size_t n) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out);
    std::uint32_t c = crc;
    // Starts at committed, so bytes counted by an earlier Commit of the same Read are not counted
    // again.
    for (std::size_t i = committed; i < n; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    crc = c;
    std::size_t from = committed;
    // No match reaches back further than the window, so earlier bytes need only the check sum.
    if (n - from > kWindowSize) from = n - kWindowSize;
    while (from < n) {
      const std::size_t at = static_cast<std::size_t>((windowPos + (from - committed)) & (kWindowSize - 1));
      // Copies up to the window's end, then wraps: with windowPos 32760 and 20 new bytes, 8 go to
      // the end and 12 to the start.
      const std::size_t count = std::min(n - from, kWindowSize - at);
      std::memcpy(window.get() + at, bytes + from, count);
      from += count;
    }
    // Counts the skipped bytes too, so that windowPos modulo the window size stays the place of
    // the next byte.
    windowPos += n - committed;
    memberOutput += n - committed;
    committed = n;
  }

  void ReadMemberHeader() {
    if (Take(8) != 0x1F || Take(8) != 0x8B) Fail("not gzip data");
    if (Take(8) != 8) Fail("gzip data compressed by a method other than deflate");
    const unsigned flags = Take(8);
    if (flags & kFlagReserved) Fail("gzip header with reserved flags set");
    for (int i = 0; i < 6; ++i) Take(8);  // modification time, extra flags, system
    if (flags & kFlagExtra) {
      const unsigned length = Take(8) | Take(8) << 8;
      for (unsigned i = 0; i < length; ++i) Take(8);
    }
    for (const unsigned flag : {kFlagName, kFlagComment}) {
      if (flags & flag) {
        // Ends on truncated input as well, since taking padding makes Drop throw.
        while (Take(8) != 0) {
        }
      }
    }
    if (flags & kFlagHeaderCrc) Take(16);
    crc = 0xFFFFFFFFu;
    memberOutput = 0;
    // The window keeps the previous member's bytes; this mark stops matches from reaching into
    // them.
    memberStartWindow = windowPos;
    // Left set, it would send the new member straight to its trailer.
    lastBlock = false;
  }

  void ReadMemberTrailer() {
    AlignToByte();
    const std::uint32_t storedCrc = Take(16) | Take(16) << 16;
    const std::uint32_t storedSize = Take(16) | Take(16) << 16;
    // crc is kept without the final inversion, which is applied here.
    if (storedCrc != (crc ^ 0xFFFFFFFFu)) Fail("the gzip check sum does not match the data");
    // The stored length has 32 bits, so only the low 32 bits of the count are compared.
    if (storedSize != static_cast<std::uint32_t>(memberOutput)) Fail("the gzip length does not match the data");
  }

  void ReadBlockHeader() {
    lastBlock = Take(1) != 0;
    switch (Take(2)) {
      case 0: {
        AlignToByte();
        const unsigned length = Take(16);
        const unsigned complement = Take(16);
        // A length of 0 is valid: kStored then goes straight back to the next block header.
        if ((length ^ 0xFFFFu) != complement) Fail("a stored block's length is corrupt");
        storedLeft = length;
        state = State::kStored;
        break;
      }
      case 1: ReadFixedCodes(); state = State::kCodes; break;
      case 2: ReadDynamicCodes(); state = State::kCodes; break;
      default: Fail("a compressed block of the reserved type 3");
    }
  }

  // Fills out with up to capacity bytes; 0 only at the end of the last member.
  std::size_t Read(char* out, std::size_t capacity) {
    std::size_t n = 0;
    committed = 0;
    // A buffer that fills exactly at a member's last byte ends the loop before the trailer is
    // checked, so a caller that wants the check must read on until 0 comes back.
    while (n < capacity) {
      switch (state) {
        case State::kMemberHeader:
          // Another member may follow; anything else after the first is ignored, as gzip does
          // with trailing zeros.
          if (members > 0) {
            Refill();
            // Looks at the next two bytes without taking them, and counts just real input, so
            // short or foreign trailing data ends the stream instead of failing.
            if (bitCount - paddingBits < 16 || (bits & 0xFFFF) != 0x8B1F) {
              state = State::kEnd;
              break;
            }
          }
          ReadMemberHeader();
          ++members;
          state = State::kBlockHeader;
          break;
        case State::kBlockHeader:
          // Both kinds of block come back here when done, so this is where the last one is
          // noticed.
          if (lastBlock) {
            state = State::kMemberTrailer;
            break;
          }
          ReadBlockHeader();
          break;
        case State::kStored:
          while (storedLeft > 0 && n < capacity) {
            // Goes through the bit buffer because Refill has usually loaded some of the stored
            // bytes already.
            out[n++] = static_cast<char>(Take(8));
            --storedLeft;
          }
          if (storedLeft == 0) state = State::kBlockHeader;
          break;
        case State::kCodes:
          DecodeCodes(out, n, capacity);
          break;
        case State::kMemberTrailer:
          Commit(out, n);
          ReadMemberTrailer();
          state = State::kMemberHeader;
          break;
        case State::kEnd:
          Commit(out, n);
          return n;
      }
    }
    Commit(out, n);
    return n;
  }

  // Literals and matches until the block ends or out is full.
  void DecodeCodes(char* out, std::size_t& n, std::size_t capacity) {
    while (n < capacity) {
      // A match cut off by a full buffer is finished here first, in the next Read if need be,
      // before another symbol is decoded.
      if (copyLeft > 0) {
        const std::size_t count = std::min<std::size_t>(copyLeft, capacity - n);
        const std::size_t fresh = n - committed;  // bytes of this Read not yet in the window
        if (copyDistance <= fresh) {
          // The source lies in out itself; an overlapping copy repeats the pattern.
          const char* from = out + n - copyDistance;
          if (copyDistance >= count) {
            std::memcpy(out + n, from, count);
          } else {
            // Copying forward byte by byte is required here: distance 1 and length 5 repeat the
            // last byte five times, and memcpy does not allow overlap.
            for (std::size_t i = 0; i < count; ++i) out[n + i] = from[i];
          }
          n += count;
        } else {
          for (std::size_t i = 0; i < count; ++i, ++n) {
            // The source starts in the window and may run on into out. With nothing committed, n =
            // 2 and distance 5, the first three bytes come from 3, 2 and 1 back in the window, and
            // the fourth is out[0].
            const std::size_t back = copyDistance - (n - committed);  // how far into the window
            out[n] = copyDistance <= n - committed
                         ? out[n - copyDistance]
                         : static_cast<char>(window[(windowPos - back) & (kWindowSize - 1)]);
          }
        }
        copyLeft -= static_cast<unsigned>(count);
        continue;
      }
      const unsigned symbol = Decode(literals);
      if (symbol < 256) {
        out[n++] = static_cast<char>(symbol);
        continue;
      }
      if (symbol == 256) {
        state = State::kBlockHeader;
        return;
      }
      const unsigned lengthIndex = symbol - 257;
      if (lengthIndex >= 29) Fail("the compressed data holds an invalid length code");
      copyLeft = kLengthBase[lengthIndex] + Take(kLengthExtra[lengthIndex]);
      const unsigned distanceIndex = Decode(distances);
      if (distanceIndex >= 30) Fail("the compressed data holds an invalid distance code");
      copyDistance = kDistanceBase[distanceIndex] + Take(kDistanceExtra[distanceIndex]);
      // Limits the distance to what this member has produced, which also keeps window bytes that
      // were not yet written from being read.
      if (copyDistance > windowPos + (n - committed) - memberStartWindow) {
        Fail("the compressed data refers back before its start");
      }
    }
  }

  SeekableSource& source;
  const std::string& path;
  std::size_t inputBlock;
  std::unique_ptr<std::uint8_t[]> input;
  std::size_t inPos = 0;
  std::size_t inEnd = 0;
  bool inputEnded = false;
  std::uint64_t bits = 0;
  unsigned bitCount = 0;
  // How many of the held bits are padding; they sit above the real ones.
  unsigned paddingBits = 0;

  std::unique_ptr<std::uint8_t[]> window{new std::uint8_t[kWindowSize]};
  std::uint64_t windowPos = 0;          // bytes committed to the window ever
  std::size_t committed = 0;            // bytes of the present Read's buffer committed
  std::uint64_t memberStartWindow = 0;  // windowPos when the present member began
  std::uint64_t memberOutput = 0;
  std::uint32_t crc = 0xFFFFFFFFu;
  unsigned members = 0;

  State state = State::kMemberHeader;
  bool lastBlock = false;
  unsigned storedLeft = 0;
  // Bytes of the current match still to copy, from copyDistance back; both carry over between
  // Reads.
  unsigned copyLeft = 0;
  unsigned copyDistance = 0;
  HuffmanCode literals;
  HuffmanCode distances;
  HuffmanCode lengthCode;
};

bool LooksLikeGzip(const char* bytes, std::size_t size) {
  // The casts matter where char is signed: 0x8B would otherwise compare as a negative number.
  return size >= 3 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B && bytes[2] == 8;
}

// The source must stand at the first gzip byte, as nothing here seeks to it.
GzipSource::GzipSource(SeekableSource& compressed, std::string path, MemoryBudget* budget,
                       std::uint64_t maxOutput, std::size_t inputBlock)
    : compressed_(compressed), path_(std::move(path)), maxOutput_(maxOutput), inputBlock_(inputBlock) {
  // Claimed once for the object's lifetime: Seek frees the old inflater before making another. A
  // null budget means no claim.
  if (budget != nullptr) budget->Claim(sizeof(Inflater) + inputBlock_ + kWindowSize);
  inflater_ = std::make_unique<Inflater>(compressed_, path_, inputBlock_);
}

// Defined here because destroying the unique_ptr needs the complete Inflater type.
GzipSource::~GzipSource() = default;

std::size_t GzipSource::Read(char* buffer, std::size_t capacity) {
  const std::size_t n = inflater_->Read(buffer, capacity);
  position_ += n;
  // Tested after the bytes are written, so the buffer may already hold data past the limit when
  // this throws.
  if (position_ > maxOutput_) {
    throw FontFormatError(path_, "decompresses to more than " + std::to_string(maxOutput_ >> 20) +
                                     " MiB, more than any font");
  }
  return n;
}

// From position 50000, Seek(40000) rewinds and inflates 40000 bytes again, in steps of 16384,
// 16384 and 7232; a forward seek inflates just the difference.
void GzipSource::Seek(std::uint64_t offset) {
  if (offset < position_) {
    compressed_.Seek(0);
    inflater_.reset();  // one inflater's buffers at a time
    inflater_ = std::make_unique<Inflater>(compressed_, path_, inputBlock_);
    position_ = 0;
  }
  char scratch[16 * 1024];
  while (position_ < offset) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, offset - position_));
    // Skipping through Read keeps position_ and the output limit in force. An offset past the end
    // stops at the end without an error.
    if (Read(scratch, want) == 0) break;
  }
}

}  // namespace tilemo
