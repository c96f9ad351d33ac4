/*
 * Runs the line reader over byte strings held in memory and compares the lines it hands out with
 * expected lists, under the default rules, with a lone CR ending a line, and with a length limit.
 * Two tables are replayed for several read and buffer sizes, so a line end or a long line cut by a
 * read must come out as if it had arrived whole. ReadAll drains a reader through Next, while the
 * search is called on a reader directly, as it shares its position with Next.
 */
#include "files/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t chunk, std::size_t block,
                                 LineRules rules = {}) {
  StringByteSource source(bytes, chunk);
  LineReader reader(source, block, nullptr, rules);
  // Owned strings, because the view is reused for the next line and the source and reader end with
  // this call.
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

struct LineCase {
  const char* what;
  // A std::string, since a case may hold a NUL, as the one built with an explicit length of 4
  // does.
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

TEST(LineReader, ALoneCarriageReturnEndsALineWhenTheRulesSaySo) {
  const LineRules rules{true, 0};
  const LineCase cases[] = {
      {"CR lines", "a\rb\r", {"a", "b"}},
      {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"CR CR LF: an empty line", "a\r\r\nb", {"a", "", "b"}},
      {"CR at the end of the file", "a\r", {"a"}},
      {"LF CR: two line ends", "a\n\rb", {"a", "", "b"}},
      {"0x1A after a CR", "a\r\x1a" "b\r", {"a"}},
  };
  for (const std::size_t chunk : {1u, 3u, 0u}) {
    for (const std::size_t block : {16u, 4096u}) {
      for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes, chunk, block, rules), c.lines)
            << c.what << " (chunk " << chunk << ", block " << block << ")";
      }
    }
  }
  // A search hands out the whole line that holds the keyword, its start found after a CR too.
  for (const std::size_t chunk : {1u, 0u}) {
    StringByteSource source(std::string("x\rENCODING 1\r") + std::string(100, 'y') + "\rz ENCODING 2\r\nnext\r", chunk);
    LineReader reader(source, 16, nullptr, rules);
    std::string_view line;
    ASSERT_TRUE(reader.NextContaining("NCODING ", line, 6));
    EXPECT_EQ(line, "ENCODING 1");
    ASSERT_TRUE(reader.NextContaining("NCODING ", line, 6));
    EXPECT_EQ(line, "z ENCODING 2");
    // Reading goes on after the line the search found. Its CR LF must count as one end, or an
    // empty line would come before this one.
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(reader.Next(line));
  }
}

TEST(LineReader, ALineLongerThanTheRulesAllowIsRefused) {
  const LineRules rules{false, 64};
  // 60 bytes overflow the 16-byte buffer but stay under the limit of 64, so the buffer size alone
  // refuses nothing.
  EXPECT_EQ(ReadAll(std::string(60, 'x') + "\nshort\n", 0, 16, rules),
            (std::vector<std::string>{std::string(60, 'x'), "short"}));
  EXPECT_THROW(ReadAll("short\n" + std::string(200, 'x') + "\n", 0, 16, rules), LineTooLong);
  StringByteSource source(std::string(200, 'x') + "ENCODING 1\n");
  LineReader reader(source, 16, nullptr, rules);
  std::string_view line;
  // The limit holds in a search too: the keyword lies past 200 bytes of the same line, so the
  // search throws instead of returning it.
  EXPECT_THROW(reader.NextContaining("NCODING ", line, 6), LineTooLong);
}

}  // namespace
}  // namespace tilemo
