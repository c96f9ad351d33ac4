#include "files/gzip_source.h"

#include <gtest/gtest.h>

#include <new>

#include "base/memory_budget.h"
#include "font_builder.h"
#include "files/font_file.h"
#include "files/font_format_error.h"

namespace tilemo {
namespace {

std::string ReadAll(ByteSource& source, std::size_t chunk = 4096) {
  std::string bytes;
  std::string buffer(chunk, '\0');
  for (std::size_t n; (n = source.Read(buffer.data(), chunk)) > 0;) bytes.append(buffer, 0, n);
  return bytes;
}

std::string Sample(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7919) >> 5);
  return bytes;
}

// gzip header flags and the member with those set: `fields` are the optional fields that
// follow the fixed header (FEXTRA, FNAME, FCOMMENT in that order); FHCRC, the low half of the
// CRC-32 of the header before it, is added when its flag is set.
constexpr unsigned kHeaderCrc = 0x02;
constexpr unsigned kExtra = 0x04;
constexpr unsigned kName = 0x08;
constexpr unsigned kComment = 0x10;

std::string WithHeaderFields(const std::string& member, unsigned flags, const std::string& fields) {
  std::string header = member.substr(0, 10);
  header[3] = static_cast<char>(flags);
  header += fields;
  if (flags & kHeaderCrc) {
    const std::uint32_t crc = testing::Crc32(header);
    header += static_cast<char>(crc & 0xFF);
    header += static_cast<char>((crc >> 8) & 0xFF);
  }
  return header + member.substr(10);
}

TEST(GzipSource, RealFontsDecompressWholeWithMatchingCheckSums) {
  // Debian's fonts use dynamic Huffman blocks; the trailer's check sum and length are verified
  // when the end is read, so any fault in decoding shows.
  for (const char* name : {"jiskan16", "k14", "7x14", "unifont"}) {
    const std::string path = std::string("/usr/share/fonts/X11/misc/") + name + ".pcf.gz";
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) continue;
    std::fclose(probe);
    FontFile file(path);
    GzipSource source(file, path);
    const std::string bytes = ReadAll(source, 10007);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\1fcp", 4)) << name;
    EXPECT_EQ(source.position(), bytes.size()) << name;
  }
}

TEST(GzipSource, StoredBlocksMembersAndSeeking) {
  const std::string data = Sample(150000);  // three stored blocks
  StringByteSource one(testing::GzipStored(data));
  GzipSource whole(one, "one.gz");
  EXPECT_EQ(ReadAll(whole, 333), data);

  // Two members read as one stream; zeros after the last are ignored, as gzip does.
  StringByteSource two(testing::GzipStored("abc") + testing::GzipStored("def") + std::string(8, '\0'));
  GzipSource joined(two, "two.gz");
  EXPECT_EQ(ReadAll(joined), "abcdef");

  StringByteSource compressed(testing::GzipRepeated("xy", 'z', 1000));
  GzipSource repeated(compressed, "r.gz");
  char buffer[10];
  repeated.Seek(500);
  ASSERT_EQ(repeated.Read(buffer, 10), 10u);
  EXPECT_EQ(std::string(buffer, 10), std::string(10, 'z'));
  repeated.Seek(0);  // backwards: from the top again
  ASSERT_EQ(repeated.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "xyz");
}

// Counts the compressed bytes a GzipSource asks for.
class CountingSource : public StringByteSource {
 public:
  using StringByteSource::StringByteSource;
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = StringByteSource::Read(buffer, capacity);
    read += n;
    return n;
  }
  std::size_t read = 0;
};

TEST(GzipSource, GoingBackToTheTopAfterAFirstLookDoesNotInflateAgain) {
  // A format check reads the first bytes and goes back to the top, then the reader goes on:
  // the compressed file is read once, however many empty blocks lie before the data.
  const std::string data = Sample(150000);
  const std::string member = testing::GzipStored(data);
  CountingSource compressed(member, 1000);
  GzipSource inflated(compressed, "f.gz", nullptr, GzipSource::kDefaultMaxOutput, 1000);
  char start[16];
  ASSERT_EQ(inflated.Read(start, sizeof start), sizeof start);
  inflated.Seek(0);
  ASSERT_EQ(inflated.Read(start, 3), 3u);
  inflated.Seek(0);
  inflated.Seek(5);  // forwards within the bytes kept
  EXPECT_EQ(ReadAll(inflated, 700), data.substr(5));
  EXPECT_EQ(compressed.read, member.size());
  // Past the bytes kept, back to the top means inflating again, and gives the same bytes.
  inflated.Seek(10);
  EXPECT_EQ(ReadAll(inflated, 4096), data.substr(10));
  EXPECT_EQ(compressed.read, 2 * member.size());
}

struct HeaderFieldsCase {
  const char* what;
  unsigned flags;
  std::string fields;
};

TEST(GzipSource, OptionalHeaderFieldsArePassedOver) {
  const std::string data = "STARTFONT 2.1\n";
  const std::string member = testing::GzipStored(data);
  // XLEN 8: one subfield "AP" of 4 bytes.
  const std::string extra("\x08\0AP\x04\0\x1f\x8b\0\xff", 10);
  const std::string name("jiskan16.pcf\0", 13);
  const std::string comment("made by hand\0", 13);
  const HeaderFieldsCase cases[] = {
      {"file name, as plain gzip stores it", kName, name},
      {"extra field", kExtra, extra},
      {"comment", kComment, comment},
      {"header check sum", kHeaderCrc, ""},
      {"all four", kExtra | kName | kComment | kHeaderCrc, extra + name + comment},
  };
  for (const HeaderFieldsCase& c : cases) {
    const std::string withFields = WithHeaderFields(member, c.flags, c.fields);
    // Whole, and a byte a read, so fields are split between reads; a second member too.
    for (const std::size_t chunk : {0, 1}) {
      StringByteSource bytes(withFields + withFields, chunk);
      GzipSource source(bytes, "f.gz");
      std::string got;
      EXPECT_NO_THROW(got = ReadAll(source)) << c.what << ", chunk " << chunk;
      EXPECT_EQ(got, data + data) << c.what << ", chunk " << chunk;
    }
  }
}

struct BadGzipCase {
  const char* what;
  std::string bytes;
  std::string message;
};

TEST(GzipSource, MalformedDataEndsInAnErrorNamingTheFile) {
  std::string badCrc = testing::GzipStored("hello");
  badCrc[badCrc.size() - 8] ^= 1;
  std::string badLength = testing::GzipStored("hello");
  badLength[badLength.size() - 4] ^= 1;
  std::string badMethod = testing::GzipStored("hello");
  badMethod[2] = 7;
  std::string reservedType = testing::GzipStored("hello");
  reservedType[10] = 0x07;  // last block, type 3
  std::string badStoredLength = testing::GzipStored("hello");
  badStoredLength[13] ^= 1;
  std::string badHeaderCrc = WithHeaderFields(testing::GzipStored("hello"), kHeaderCrc, "");
  badHeaderCrc[10] ^= 1;
  std::string reservedFlag = testing::GzipStored("hello");
  reservedFlag[3] = 0x20;
  const std::string unendedName = WithHeaderFields(testing::GzipStored("hello"), kName, "font.pcf").substr(0, 18);
  const BadGzipCase cases[] = {
      {"check sum", badCrc, "f.gz: the gzip check sum does not match the data"},
      {"length", badLength, "f.gz: the gzip length does not match the data"},
      {"method", badMethod, "f.gz: gzip data compressed by a method other than deflate"},
      {"block type 3", reservedType, "f.gz: a compressed block of the reserved type 3"},
      {"stored length", badStoredLength, "f.gz: a stored block's length is corrupt"},
      {"cut off", testing::GzipStored("hello").substr(0, 14), "f.gz: the compressed data ends too soon"},
      {"not gzip", "plain text", "f.gz: not gzip data"},
      {"header check sum", badHeaderCrc, "f.gz: the gzip header's check sum does not match the header"},
      {"reserved flag", reservedFlag, "f.gz: gzip header with reserved flags set"},
      {"cut off in the file name", unendedName, "f.gz: the compressed data ends too soon"},
      {"match before the start", std::string("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10) + "\x03\x02",
       "f.gz: the compressed data refers back before its start"},
  };
  for (const BadGzipCase& c : cases) {
    StringByteSource bytes(c.bytes);
    GzipSource source(bytes, "f.gz");
    try {
      ReadAll(source);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FontFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
  }
}

TEST(GzipSource, OutputBeyondTheLimitIsRefused) {
  StringByteSource bytes(testing::GzipRepeated("", 'a', 100000));
  GzipSource source(bytes, "bomb.gz", nullptr, 65536);
  EXPECT_THROW(ReadAll(source), FontFormatError);
}

TEST(GzipSource, ZlibsBuffersAreClaimedFromTheBudget) {
  const std::string data = Sample(100000);
  const std::string member = testing::GzipStored(data);
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kWindow = 32 * 1024;  // what deflate may refer back to
  {
    MemoryBudget budget(1 << 20);
    StringByteSource bytes(member);
    GzipSource source(bytes, "f.gz", &budget, GzipSource::kDefaultMaxOutput, kBlock);
    EXPECT_EQ(ReadAll(source), data);
    EXPECT_GE(budget.claimed(), kBlock + kWindow);
  }
  {
    // Room for the input block and zlib's state, not its window: out of memory, not a bad file.
    MemoryBudget budget(kBlock + 16 * 1024);
    StringByteSource bytes(member);
    GzipSource source(bytes, "f.gz", &budget, GzipSource::kDefaultMaxOutput, kBlock);
    EXPECT_THROW(ReadAll(source), std::bad_alloc);
  }
}

}  // namespace
}  // namespace tilemo
