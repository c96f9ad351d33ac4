#include "fonts/gzip_source.h"

#include <gtest/gtest.h>

#include "font_builder.h"
#include "fonts/font_file.h"
#include "fonts/font_format_error.h"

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
  const BadGzipCase cases[] = {
      {"check sum", badCrc, "f.gz: the gzip check sum does not match the data"},
      {"length", badLength, "f.gz: the gzip length does not match the data"},
      {"method", badMethod, "f.gz: gzip data compressed by a method other than deflate"},
      {"block type 3", reservedType, "f.gz: a compressed block of the reserved type 3"},
      {"stored length", badStoredLength, "f.gz: a stored block's length is corrupt"},
      {"cut off", testing::GzipStored("hello").substr(0, 14), "f.gz: the compressed data ends too soon"},
      {"not gzip", "plain text", "f.gz: not gzip data"},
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

}  // namespace
}  // namespace tilemo
