#include "quoting.h"

#include <gtest/gtest.h>

namespace tilemo::cli {
namespace {

TEST(QuoteControls, ControlCharactersNeverStandRaw) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"k14", "k14"},                                          // nothing to quote
      {"it's a \\ name", "it's a \\ name"},                    // quotes only where a control stands
      {"\x1b]0;PWNED\a", "$'\\e]0;PWNED\\a'"},                 // a terminal title sequence
      {"a\tb\nc\rd", "$'a\\tb\\nc\\rd'"},                      // what would break a tab-separated line
      {std::string("\x01\x7f", 2), "$'\\x01\\x7F'"},          // others by their code
      {"\x1b'\\", "$'\\e\\'\\\\'"},                            // quote and backslash inside $'...'
      {"\xe6\x97\xa5\x1b", "$'\xe6\x97\xa5\\e'"},              // UTF-8 is kept as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteControls(c.text), c.shown) << c.text;
  }
}

TEST(Quoted, SingleQuotesUnlessControlCharactersAskForMore) {
  EXPECT_EQ(Quoted("3x"), "'3x'");
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("\x1b[2J"), "$'\\e[2J'");
}

}  // namespace
}  // namespace tilemo::cli
