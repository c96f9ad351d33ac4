#include "files/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t chunk, std::size_t block) {
  StringByteSource source(bytes, chunk);
  LineReader reader(source, block);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(LineReader, FollowsTextModeRulesWhereverTheReadsSplitTheBytes) {
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"LF lines", "a\nb\n", {"a", "b"}},
      {"last line without LF", "a\nb", {"a", "b"}},
      {"CR LF loses the CR", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR stays", "a\rb\n", {"a\rb"}},
      {"CR at the end of the file stays", "a\r", {"a\r"}},
      {"two CRs before LF keep one", "a\r\r\n", {"a\r"}},
      {"empty lines", "\n\nx\n", {"", "", "x"}},
      {"0x1A ends the file", "a\nb\x1a" "c\nd\n", {"a", "b"}},
      {"0x1A at a line start", "a\n\x1a" "b\n", {"a"}},
      {"NUL is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"long line", std::string(1000, 'x') + "\nshort\n", {std::string(1000, 'x'), "short"}},
  };
  // Reads of one byte, a few bytes and everything at once, into buffers smaller and larger
  // than the lines, must all give the same lines.
  for (const std::size_t chunk : {1u, 3u, 0u}) {
    for (const std::size_t block : {16u, 64u, 4096u}) {
      for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes, chunk, block), c.lines)
            << c.what << " (chunk " << chunk << ", block " << block << ")";
      }
    }
  }
}

}  // namespace
}  // namespace tilemo
