#include "files/byte_source.h"

#include <gtest/gtest.h>

#include <new>

#include "base/memory_budget.h"
#include "files/font_format_error.h"
#include "files/font_signature.h"
#include "font_builder.h"

namespace tilemo {
namespace {

// Bytes that come once, in order, and never end: `start`, then `filler` over and over, as from
// /dev/zero or `yes`; counts what it hands out.
class EndlessSource : public ByteSource {
 public:
  EndlessSource(std::string start, std::string filler) : start_(std::move(start)), filler_(std::move(filler)) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    for (std::size_t n = 0; n < capacity; ++n, ++given_) {
      buffer[n] = given_ < start_.size() ? start_[given_] : filler_[(given_ - start_.size()) % filler_.size()];
    }
    return capacity;
  }
  std::uint64_t given() const { return given_; }

 private:
  std::string start_;
  std::string filler_;
  std::uint64_t given_ = 0;
};

// What ReadWholeFont refuses, as the user reads it; "(read)" when it is not refused.
std::string Refusal(ByteSource& source, std::uint64_t maxBytes = kMaxFontBytes) {
  MemoryBudget budget(64u << 20);
  try {
    ReadWholeFont(source, "f", budget, maxBytes);
  } catch (const FontFormatError& error) {
    return error.what();
  }
  return "(read)";
}

TEST(ReadToEnd, TheLengthExpectedIsAHintTheBytesOverrule) {
  // Read a few thousand bytes at a time, in blocks that end before, at and after the length
  // expected; the source's bytes are what comes back, and only they are claimed.
  const std::string bytes = std::string(300000, 'x') + "end";
  for (const std::size_t expected : {std::size_t{0}, std::size_t{1}, bytes.size() - 1, bytes.size(),
                                     bytes.size() + 1, std::size_t{10} << 20}) {
    StringByteSource source(bytes, 4099);
    MemoryBudget budget(1 << 20);
    EXPECT_EQ(ReadToEnd(source, budget, expected), bytes) << expected;
    EXPECT_LE(budget.claimed(), bytes.size() + (256u << 10)) << expected;
  }
}

TEST(ReadWholeFont, AFontOfEachSignatureIsReadWhole) {
  const struct {
    const char* what;
    std::string bytes;
    FontSignature signature;
  } cases[] = {
      {"BDF", "STARTFONT 2.1\nFONT f\n", FontSignature::kBdf},
      {"BDF with a byte order mark", "\xEF\xBB\xBFSTARTFONT\r\n", FontSignature::kBdf},
      {"BDF that ends at the keyword", "STARTFONT", FontSignature::kBdf},
      {"PCF", std::string("\1fcp\x0d\0\0\0", 8), FontSignature::kPcf},
      {"gzip", testing::GzipStored("STARTFONT 2.1\n"), FontSignature::kGzip},
      {"TrueType", std::string("\0\1\0\0\0\x0c\0\x80", 8), FontSignature::kOutline},
      {"Apple TrueType", "true", FontSignature::kOutline},
      {"OpenType", "OTTO", FontSignature::kOutline},
      {"collection", "ttcf", FontSignature::kOutline},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignatureOf(c.bytes), c.signature) << c.what;
    // Three bytes a read: the signature is read whole however the source hands it out, and
    // the rest in more than one block.
    const std::string whole = c.bytes + std::string(300000, '\n');
    StringByteSource source(whole, 3);
    MemoryBudget budget(1 << 20);
    EXPECT_EQ(ReadWholeFont(source, "f", budget), whole) << c.what;
  }
}

TEST(ReadWholeFont, ASourceOfNoFontIsRefusedByItsFirstBytes) {
  const struct {
    const char* what;
    std::string start;
    std::string filler;
  } cases[] = {
      {"zeros", "", std::string(1, '\0')},
      {"yes", "", "y\n"},
      {"text", "just some notes", "\n"},
      {"a longer keyword", "STARTFONTS 2.1", "\n"},
      {"a PCF's tag cut", "\1fc", "\n"},
      {"a gzip header of another method", "\x1f\x8b\x07", std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    EndlessSource source(c.start, c.filler);
    EXPECT_EQ(Refusal(source), "f: not a BDF or PCF font, nor a gzip-compressed one") << c.what;
    EXPECT_LE(source.given(), kSignatureBytes) << c.what;
  }
  StringByteSource empty("");
  EXPECT_EQ(Refusal(empty), "f: empty file, not a font");
}

TEST(ReadWholeFont, AFontIsReadUpToTheLimitAndNoFurther) {
  const std::string atLimit = "STARTFONT 2.1\n" + std::string(1000 - 14, 'x');
  StringByteSource whole(atLimit);
  EXPECT_EQ(Refusal(whole, 1000), "(read)");
  StringByteSource longer(atLimit + "x");
  EXPECT_EQ(Refusal(longer, 1000), "f: holds more than 1000 bytes, more than any font");
  StringByteSource signatureOnly("STARTFONT 2.1\n");
  EXPECT_EQ(Refusal(signatureOnly, 10), "f: holds more than 10 bytes, more than any font");

  EndlessSource endless("STARTFONT 2.1\nCOMMENT ", "y");
  EXPECT_EQ(Refusal(endless, 3u << 20), "f: holds more than 3 MiB, more than any font");
  EXPECT_LE(endless.given(), (3u << 20) + 1);
}

TEST(ReadWholeFont, ASourceTooLargeForTheBudgetEndsInBadAlloc) {
  EndlessSource endless("STARTFONT 2.1\n", "x");
  MemoryBudget budget(1 << 20);
  EXPECT_THROW(ReadWholeFont(endless, "f", budget), std::bad_alloc);
  EXPECT_LE(endless.given(), 1u << 20);
}

}  // namespace
}  // namespace tilemo
