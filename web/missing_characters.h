// The list below the art of the characters the font lacks: each character once, how often it
// is missing and where first, invisible ones by name. One line per occurrence made a long text
// of missing letters a list too long for the browser to lay out while the user types.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tilemo::web {

/// How many different characters the list names before it sums up the rest in one line.
inline constexpr std::size_t kMostMissingNamed = 500;

/// "3 行 5 文字目 / line 3, character 5"; with character 0, the line alone.
std::string PlaceLabel(std::size_t lineNumber, std::size_t characterNumber);

/// How the list shows one character (UTF-8): itself and its code, as "é U+00E9", or for one
/// that shows nothing (a space, a tab, a control character) its name and code, as
/// "空白 / space U+0020".
std::string CharacterShown(std::string_view character);

/// The characters left out of one request's art, in the order first met.
class MissingCharacters {
 public:
  /// Counts `character` (UTF-8, one character as drawn) missing at a 1-based line and character.
  void Add(std::string_view character, std::size_t lineNumber, std::size_t characterNumber);

  /// One line for each character, the rest past kMostMissingNamed summed up; empty when none
  /// is missing.
  std::string Text() const;

 private:
  struct Entry {
    std::string character;  // UTF-8, as drawn
    std::size_t count;      // how often it is missing
    std::size_t line;       // where first, 1-based
    std::size_t column;     // the character's place in that line, 1-based
  };
  std::vector<Entry> entries_;                          // in the order first met
  std::unordered_map<std::string, std::size_t> index_;  // character -> its entry
};

}  // namespace tilemo::web
