#include "font_catalog.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "fonts/font_file.h"
#include "fonts/font_file_error.h"
#include "fonts/line_reader.h"
#include "request/font_folder.h"

namespace tilemo::cli {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

bool StartsWith(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word;
}

// A keyword line is the keyword, then a space or the end of the line.
bool IsKeyword(std::string_view line, std::string_view keyword) {
  return StartsWith(line, keyword) && (line.size() == keyword.size() || line[keyword.size()] == ' ');
}

}  // namespace

std::vector<std::string> ListFontFolder() { return ListFontFolder(kFontFolderPrefix); }

void SortLikeFontList(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) return true;
    if (LessIgnoringCase(b, a)) return false;
    return a < b;
  });
}

std::optional<FontSummary> ReadFontSummary(const std::string& enginePath) {
  try {
    FontFile file(enginePath);
    LineReader reader(file, 64 * 1024);
    std::string_view line;
    if (!reader.Next(line) || !IsKeyword(line, "STARTFONT")) return std::nullopt;
    FontSummary summary;
    int sizePixels = 0;
    bool counting = false;  // no CHARS line came before the glyphs: count them
    while (reader.Next(line)) {
      const std::string text(line);
      if (counting) {
        if (IsKeyword(line, "STARTCHAR")) ++summary.glyphCount;
        continue;
      }
      int a = 0, b = 0, c = 0;
      long count = 0;
      if (IsKeyword(line, "PIXEL_SIZE") && std::sscanf(text.c_str(), "PIXEL_SIZE %d", &a) == 1) {
        summary.pixelSize = a;
      } else if (IsKeyword(line, "SIZE") && std::sscanf(text.c_str(), "SIZE %d %d %d", &a, &b, &c) == 3) {
        // SIZE gives points and resolutions; a point is 1/72 inch.
        if (a > 0 && c > 0) sizePixels = (a * c + 36) / 72;
      } else if (IsKeyword(line, "CHARS") && std::sscanf(text.c_str(), "CHARS %ld", &count) == 1) {
        summary.glyphCount = count;
        break;  // the header ends here
      } else if (IsKeyword(line, "STARTCHAR")) {
        counting = true;
        summary.glyphCount = 1;
      } else if (IsKeyword(line, "ENDFONT")) {
        break;
      }
    }
    if (summary.pixelSize <= 0) summary.pixelSize = sizePixels;
    return summary;
  } catch (const FontFileError&) {
    return std::nullopt;
  }
}

}  // namespace tilemo::cli
