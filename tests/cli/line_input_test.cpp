/*
 * Feeds LineInput scripted reads and checks the lines that come out, under both sets of line
 * rules. Reads plays the input, one prepared string per call, so a case can place a read boundary
 * inside a CR LF, a byte order mark or a line. AllLines collects a whole input for the table of
 * cases; the later tests call Next themselves to watch when reads happen and how a memory budget
 * or a failing read ends the call.
 */
#include "line_input.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace tilemo::cli {
namespace {

using namespace std::string_literals;

// Hands out the input in the given reads, then the end.
class Reads {
 public:
  explicit Reads(std::vector<std::string> reads) : reads_(std::move(reads)) {}
  std::size_t operator()(char* buffer, std::size_t size) {
    ++calls;
    // A return of 0 means the end of the input, so an empty string among the reads would look like
    // the end too.
    if (next_ == reads_.size()) return 0;
    const std::string& read = reads_[next_++];
    // A scripted read has to fit the buffer offered, since the copy below writes all of it; the 64
    // KiB blocks further down depend on this.
    EXPECT_LE(read.size(), size);
    read.copy(buffer, read.size());
    return read.size();
  }
  std::size_t calls = 0;

 private:
  std::vector<std::string> reads_;
  std::size_t next_ = 0;
};

std::vector<std::string> AllLines(const std::vector<std::string>& reads, LineRules rules) {
  Reads source(reads);
  // The source is captured by reference so that its position and call count stay in one object; it
  // has to outlive the input.
  LineInput input([&source](char* b, std::size_t n) { return source(b, n); }, rules);
  MemoryBudget budget(1 << 20);
  std::vector<std::string> lines;
  for (std::string line; input.Next(line, budget);) lines.push_back(line);
  return lines;
}

TEST(LineInput, LineEndsAndByteOrderMark) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::vector<std::string> text;   // lines with LineRules::kText
    std::vector<std::string> cp932;  // lines with LineRules::kCp932
  };
  // The two rules part in two places: kText ends a line at a lone CR and drops a byte order mark
  // at the very start, while kCp932 keeps both as bytes of the line. A CR that is the last byte of
  // the input is dropped under kCp932 as well, so "a\rb\r" gives the single line "a\rb".
  const Case cases[] = {
      {"LF", {"a\nb\n"}, {"a", "b"}, {"a", "b"}},
      {"CR LF", {"a\r\nb\r\n"}, {"a", "b"}, {"a", "b"}},
      {"lone CR", {"a\rb\r"}, {"a", "b"}, {"a\rb"}},
      {"CR LF split across reads", {"a\r", "\nb"}, {"a", "b"}, {"a", "b"}},
      {"empty lines are lines", {"\n\r\n\r"}, {"", "", ""}, {"", "", ""}},
      {"last line without a line end", {"a\nb"}, {"a", "b"}, {"a", "b"}},
      {"a line across reads", {"a", "b", "c\n"}, {"abc"}, {"abc"}},
      {"byte order mark at the start", {"\xEF\xBB\xBF" "a\n\xEF\xBB\xBF"}, {"a", "\xEF\xBB\xBF"},
       {"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF"}},
      {"a byte order mark alone in the first read", {"\xEF\xBB\xBF", "a\n"}, {"a"}, {"\xEF\xBB\xBF" "a"}},
      {"a byte order mark split across reads", {"\xEF", "\xBB", "\xBF" "a\n"}, {"a"}, {"\xEF\xBB\xBF" "a"}},
      {"only a byte order mark: an empty line", {"\xEF\xBB\xBF"}, {""}, {"\xEF\xBB\xBF"}},
      {"a NUL is a byte of its line", {"a\0b\nc\0\r\n\0"s}, {"a\0b"s, "c\0"s, "\0"s}, {"a\0b"s, "c\0"s, "\0"s}},
      {"nothing", {}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllLines(c.reads, LineRules::kText), c.text) << c.what;
    EXPECT_EQ(AllLines(c.reads, LineRules::kCp932), c.cp932) << c.what;
  }
}

TEST(LineInput, ALineIsHandedOutWithoutWaitingForMoreInput) {
  Reads source({"a\nb\r", "\nc"});
  LineInput input([&source](char* b, std::size_t n) { return source(b, n); }, LineRules::kText);
  MemoryBudget budget(1 << 20);
  std::string line;
  ASSERT_TRUE(input.Next(line, budget));
  EXPECT_EQ(line, "a");
  EXPECT_EQ(source.calls, 1u);
  ASSERT_TRUE(input.Next(line, budget));
  EXPECT_EQ(line, "b");
  EXPECT_EQ(source.calls, 1u);  // the LF after the CR is not waited for
  // The second read opens with the LF that belongs to the CR after "b"; unless it is swallowed, an
  // empty line would come out before "c".
  ASSERT_TRUE(input.Next(line, budget));
  EXPECT_EQ(line, "c");
  EXPECT_FALSE(input.Next(line, budget));
}

TEST(LineInput, ALineBeyondTheBudgetEndsInBadAlloc) {
  const std::string block(64 * 1024, 'x');
  // Four blocks of 64 KiB make a line of 256 KiB before its LF, over the 200 KiB budget. The same
  // reads pass under 1 MiB below, which shows that the budget and not the length itself causes the
  // throw.
  Reads source({block, block, block, block, "\n"});
  LineInput input([&source](char* b, std::size_t n) { return source(b, n); }, LineRules::kText);
  MemoryBudget budget(200 * 1024);
  std::string line;
  EXPECT_THROW(input.Next(line, budget), std::bad_alloc);
  MemoryBudget enough(1 << 20);
  Reads again({block, block, block, block, "\n"});
  LineInput second([&again](char* b, std::size_t n) { return again(b, n); }, LineRules::kText);
  ASSERT_TRUE(second.Next(line, enough));
  EXPECT_EQ(line.size(), 4 * block.size());
}

TEST(LineInput, AFailedReadPassesThrough) {
  // The reader's own exception must reach the caller of Next; taken for an end of input, it would
  // make a broken read look like a complete one.
  LineInput input([](char*, std::size_t) -> std::size_t { throw std::runtime_error("cannot read"); },
                  LineRules::kText);
  MemoryBudget budget(1 << 20);
  std::string line;
  EXPECT_THROW(input.Next(line, budget), std::runtime_error);
}

}  // namespace
}  // namespace tilemo::cli
