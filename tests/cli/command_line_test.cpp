/*
 * Runs argument lists through ParseCommandLine and compares the Options it fills and the problem
 * text it returns, where an empty text means that the arguments were accepted. Parse gives each
 * call fresh Options, so no test sees values left by another. Two tables go through the ways to
 * attach a value and the exact wording of refusals; the other tests cover cells, texts, switches,
 * actions and the help text.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo::cli {
namespace {

struct Parsed {
  std::string problem;
  Options options;
};

// The list starts after the program's name: its first entry is already an option or a text.
Parsed Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  parsed.problem = ParseCommandLine(args, parsed.options);
  return parsed;
}

TEST(CommandLine, ValuesComeFromTheNextArgumentOrAfterEquals) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> fonts;
  };
  const Case cases[] = {
      {{"-f", "k14.bdf"}, {"k14.bdf"}},
      {{"--font", "k14.bdf"}, {"k14.bdf"}},
      {{"--font=k14.bdf"}, {"k14.bdf"}},
      {{"-f=k14.bdf"}, {"k14.bdf"}},
      {{"-f", "a=b.bdf"}, {"a=b.bdf"}},      // an '=' in a separate value is the value's
      {{"--font=a=b.bdf"}, {"a=b.bdf"}},     // only the first '=' divides
      {{"-f", "-w"}, {"-w"}},                // a value may look like an option
      {{"-f", "x", "--font=y"}, {"x", "y"}},  // each one counts, in order
      {{"-fk14.bdf"}, {"k14.bdf"}},          // a short option's value may follow it in one word
      {{"-wf", "k14.bdf"}, {"k14.bdf"}},     // after switches written with it, or in the next word
      {{"-wfk14"}, {"k14"}},
  };
  // These lists hold only options and their values, so a value mistaken for a text would show up
  // in texts.
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.problem, "") << c.args[0];
    EXPECT_EQ(parsed.options.fonts, c.fonts) << c.args[0];
    EXPECT_TRUE(parsed.options.texts.empty());
  }
}

TEST(CommandLine, CellsAreTakenAsGivenEmptyOnesIncluded) {
  // Empty cells are the conversion's concern (a status message), not a usage error.
  const Parsed parsed = Parse({"--fg=", "--bg", "", "あ"});
  EXPECT_EQ(parsed.problem, "");
  // Comparing with an empty string passes only if the cell was given: an option left out stays
  // unset, which the next test checks for foreground.
  EXPECT_EQ(parsed.options.foreground, std::string());
  EXPECT_EQ(parsed.options.background, std::string());
  EXPECT_EQ(parsed.options.texts, std::vector<std::string>{"あ"});
  // Values are kept byte for byte: the four UTF-8 bytes make up the foreground, and an '=' alone
  // in its own word is the background, not a divider.
  const Parsed emoji = Parse({"--fg=\xf0\x9f\x9f\xa5", "--bg", "=", "x"});
  EXPECT_EQ(emoji.options.foreground, std::string("\xf0\x9f\x9f\xa5"));
  EXPECT_EQ(emoji.options.background, std::string("="));
}

TEST(CommandLine, TextsAreWhatIsNotAnOption) {
  // A lone '-' is a text, and the first '--' ends the options without becoming a text itself. What
  // follows stays text even when spelled like an option, so -w, --fg and the second '--' land in
  // texts and set nothing.
  const Parsed parsed = Parse({"-", "あ", "--", "-w", "--fg", "--"});
  EXPECT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.options.texts, (std::vector<std::string>{"-", "あ", "-w", "--fg", "--"}));
  EXPECT_FALSE(parsed.options.widen);
  EXPECT_FALSE(parsed.options.foreground);
  const Parsed empty = Parse({""});
  EXPECT_EQ(empty.options.texts, std::vector<std::string>{""});
}

TEST(CommandLine, SwitchesAndActions) {
  const Parsed parsed = Parse({"--sjis", "-w", "--wrap", "3", "--width=0", "x"});
  EXPECT_EQ(parsed.problem, "");
  EXPECT_TRUE(parsed.options.sjis);
  EXPECT_TRUE(parsed.options.widen);
  EXPECT_EQ(parsed.options.wrap, 3u);
  // A width of 0 is a value of its own, distinct from the nullopt of a width not given; --wrap, in
  // contrast, refuses 0.
  EXPECT_EQ(parsed.options.width, std::optional<std::size_t>(0));
  EXPECT_EQ(Parse({"--widen"}).options.widen, true);
  EXPECT_FALSE(parsed.options.ambiguousWide);
  EXPECT_TRUE(Parse({"--ambiguous-wide", "x"}).options.ambiguousWide);
  EXPECT_EQ(Parse({}).options.width, std::nullopt);
  EXPECT_EQ(Parse({"--width", "1000000000"}).options.width, std::optional<std::size_t>(1000000000));
  // Only the action is compared here: --help takes effect although a text stands before it and an
  // unknown option after it.
  EXPECT_EQ(Parse({"x", "--help", "--bogus"}).options.action, Action::kHelp);
  EXPECT_EQ(Parse({"-h"}).options.action, Action::kHelp);
  const Parsed grouped = Parse({"-wh"});  // switches written together
  EXPECT_EQ(grouped.options.widen, true);
  EXPECT_EQ(grouped.options.action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).options.action, Action::kVersion);
  EXPECT_EQ(Parse({"--list-fonts"}).options.action, Action::kListFonts);
  EXPECT_EQ(Parse({"x"}).options.action, Action::kConvert);
}

TEST(CommandLine, ProblemsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // An unknown option is named without its value, so --bogus=1 is reported as --bogus, and in a
  // group such as -wx only the letter at fault is named. For numbers, a minus sign, a trailing
  // letter or space and an empty value are all refused. 1000000001 is one past the upper bound,
  // and 99999999999 would not even fit in 32 bits.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-x", "あ"}, "unknown option '-x'"},
      {{"-wx"}, "unknown option '-x'"},
      {{"-wf"}, "option -f needs a value"},
      {{"--font="}, "option --font needs a font"},
      {{"-f="}, "option -f needs a font"},
      {{"-f", ""}, "option -f needs a font"},
      {{"あ", "-f"}, "option -f needs a value"},
      {{"--fg"}, "option --fg needs a value"},
      {{"--sjis=yes"}, "option --sjis takes no value"},
      {{"-w=1"}, "option -w takes no value"},
      {{"--wrap", "0"}, "--wrap needs a number of characters from 1 to 1000000000, not '0'"},
      {{"--wrap=-1"}, "--wrap needs a number of characters from 1 to 1000000000, not '-1'"},
      {{"--wrap", "3x"}, "--wrap needs a number of characters from 1 to 1000000000, not '3x'"},
      {{"--wrap", "1000000001"}, "--wrap needs a number of characters from 1 to 1000000000, not '1000000001'"},
      {{"--wrap", "99999999999"}, "--wrap needs a number of characters from 1 to 1000000000, not '99999999999'"},
      {{"--width", ""}, "--width needs a number of columns from 0 to 1000000000, not ''"},
      {{"--width=-5"}, "--width needs a number of columns from 0 to 1000000000, not '-5'"},
      {{"--width", "80 "}, "--width needs a number of columns from 0 to 1000000000, not '80 '"},
      {{"--list-fonts", "あ"}, "--list-fonts takes no text"},
      {{"--sjis", "-f", "a", "-f", "b", "あ"}, "--sjis draws from one font; -f was given more than once"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.args).problem, c.problem) << c.args[0];
  }
}

TEST(CommandLine, HelpStartsWithTheUsageAndNamesEveryOption) {
  const std::string help = HelpText();
  // A backward search from position 0 can match only at the very start, so 0 means that the help
  // begins with the usage text.
  EXPECT_EQ(help.rfind(UsageText(), 0), 0u);
  for (const char* entry : {"  -f, --font FONT  ", "      --fg CELL  ", "      --bg CELL  ", "      --sjis  ",
                            "  -w, --widen  ", "      --wrap N  ", "      --width COLUMNS  ",
                            "      --ambiguous-wide  ", "      --list-fonts  ", "  -h, --help  ", "      --version  "}) {
    // The line break put before the entry ties it to the start of a line, so a mention of the
    // option within a sentence does not count.
    EXPECT_NE(help.find(std::string("\n") + entry), std::string::npos) << entry;
  }
  EXPECT_NE(help.find("5 standard output or input failed"), std::string::npos);
}

}  // namespace
}  // namespace tilemo::cli
