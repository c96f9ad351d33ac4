// The page's way into the engine, compiled to WebAssembly and called from the page's worker.
// The worker hands over UTF-8 strings and font bytes and reads back the results below; every
// rule (line splitting, the request checks, the messages) is decided here or in the engine, so
// the art is the same as tilemo's for the same font, cells and text.
#include <algorithm>
#include <map>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <sys/stat.h>
#include <vector>

#include <emscripten/emscripten.h>

#include "base/memory_budget.h"
#include "fonts/byte_source.h"
#include "fonts/encoded_font.h"
#include "fonts/font_file_error.h"
#include "fonts/font_format_error.h"
#include "request/convert_request.h"
#include "request/font_folder.h"
#include "request/messages.h"
#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "text/shift_jis.h"

namespace {

using tilemo::ConvertRequest;

// ---- Code page 932 and UTF-8 ----------------------------------------------------------------
// A character without a code page 932 form becomes a byte that is neither ASCII, nor
// half-width katakana, nor a lead byte, so the full-width check refuses the text, as tilemo's.
constexpr char kNoForm[] = "\x80";

std::string Utf8ToCp932(std::string_view utf8, bool* lossless = nullptr) {
  tilemo::Cp932Text converted = tilemo::Utf8ToCp932(utf8, kNoForm);
  if (lossless != nullptr) *lossless = converted.unconverted.empty();
  return std::move(converted.bytes);
}

using tilemo::Cp932ToUtf8;

// ---- Messages --------------------------------------------------------------------------------
// The engine's status messages are Japanese; the page shows each with its English beside it.
struct StatusText {
  const char* japanese;  // code page 932, as the engine reports it
  const char* english;
};
constexpr StatusText kStatusTexts[] = {
    {tilemo::messages::kNoSourceText, "No text to draw has been entered."},
    {tilemo::messages::kNotFullWidth, "Please enter full-width characters."},
    {tilemo::messages::kNoForeground, "No ink cell has been entered."},
    {tilemo::messages::kNoBackground, "No blank cell has been entered."},
    {tilemo::messages::kNoFontSelected, "No font has been chosen."},
    {tilemo::messages::kCharacterNotInFont, "The first character is not in the font."},
};

std::string Bilingual(std::string_view japanese, std::string_view english) {
  return std::string(japanese) + " / " + std::string(english);
}

std::string StatusInBothLanguages(const std::string& cp932Status) {
  for (const StatusText& text : kStatusTexts) {
    if (cp932Status == text.japanese) return Bilingual(Cp932ToUtf8(text.japanese), text.english);
  }
  return Cp932ToUtf8(cp932Status);
}

std::string LineLabel(std::size_t lineNumber, std::size_t characterNumber) {
  const std::string line = std::to_string(lineNumber);
  const std::string character = std::to_string(characterNumber);
  if (characterNumber == 0) return line + " \xe8\xa1\x8c\xe7\x9b\xae / line " + line;  // 行目
  return line + " \xe8\xa1\x8c " + character + " \xe6\x96\x87\xe5\xad\x97\xe7\x9b\xae / line " +  // 行, 文字目
         line + ", character " + character;
}

// ---- One request -----------------------------------------------------------------------------
struct PageResult {
  std::string art;        // UTF-8, LF line ends: what the page shows and copies
  std::string artCp932;   // code page 932, CR LF: the Windows program's bytes; empty when a cell
                          // has no code page 932 form
  std::string status;     // UTF-8, Japanese / English, one line per message
  std::string missing;    // UTF-8: the characters the font lacks, with where they are
};

PageResult result;

// What is wrong with each font kept that the page cannot draw from, by font list entry (code page
// 932); a font without an entry is fine.
std::map<std::string, std::string> fontProblems;

// The drawing reads BDF text; the header says whether a font is one, and what else is wrong.
std::string FontProblem(const std::string& name, std::string bytes) {
  const std::string shownName = Cp932ToUtf8(name);
  try {
    tilemo::StringByteSource source(std::move(bytes));
    tilemo::MemoryBudget budget;
    const tilemo::FontHeader header = tilemo::ReadFontHeader(source, shownName, budget);
    if (header.format == tilemo::FontFormat::kBdf && !header.compressed) return std::string();
    return Bilingual("BDF \xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xa7\xe3\x81\xaf\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // BDF フォントではありません。
                     shownName + " is a " + (header.format == tilemo::FontFormat::kPcf ? "PCF" : "BDF") +
                         " font" + (header.compressed ? ", gzip-compressed" : "") +
                         "; the page draws from uncompressed BDF fonts.");
  } catch (const tilemo::FontFormatError& error) {
    return Bilingual("\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xa8\xe3\x81\x97\xe3\x81\xa6\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // フォントとして読めません。
                     std::string("Not a font: ") + error.what() + ".");
  }
}

// The characters of a code page 932 text: a lead byte and its trail byte are one.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = tilemo::Cp932CharLength(text, i);
    characters.push_back(text.substr(i, size));
    i += size;
  }
  return characters;
}

// The lines of the text as tilemo reads them from standard input: split at LF, a CR before the
// LF dropped, a last empty line (after a final line end) not counted.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The most art the page takes: far beyond anything a person looks at, and small enough for a
// browser to lay out and keep while the next one is drawn.
constexpr std::size_t kMaxArtBytes = 32u << 20;

void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

void Render(const std::string& utf8Text, const std::string& utf8Foreground,
            const std::string& utf8Background, const std::string& fontName, std::size_t wrap) {
  result = PageResult();
  if (const auto problem = fontProblems.find(fontName); problem != fontProblems.end()) {
    result.status = problem->second;
    return;
  }
  // A cell with no code page 932 form (an emoji, say) goes into the art as its UTF-8 bytes:
  // the engine copies cells without reading them, so only the Shift-JIS download is lost.
  bool foregroundFits = false;
  bool backgroundFits = false;
  std::string foreground = Utf8ToCp932(utf8Foreground, &foregroundFits);
  std::string background = Utf8ToCp932(utf8Background, &backgroundFits);
  const bool cp932Cells = foregroundFits && backgroundFits;
  if (!cp932Cells) {
    foreground = utf8Foreground;
    background = utf8Background;
  }
  const std::string text = Utf8ToCp932(utf8Text);
  const std::vector<std::string_view> lines = Lines(text);
  const bool numbered = lines.size() > 1;
  std::string art;  // CR LF line ends; cells as given to the engine
  if (lines.empty()) {
    result.status = StatusInBothLanguages(tilemo::messages::kNoSourceText);
    return;
  }
  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const std::vector<std::string_view> characters = Characters(lines[lineIndex]);
    // The line in pieces of `wrap` characters; the arts of pieces and lines are separated by an
    // empty line, and a line is drawn whole or not at all, as tilemo does.
    std::string lineArt;
    std::string problem;
    std::size_t first = 0;
    do {
      const std::size_t count = wrap == 0 ? characters.size() : std::min(wrap, characters.size() - first);
      std::string piece;
      for (std::size_t i = first; i < first + count; ++i) piece += characters[i];
      tilemo::StringSink pieceArt;
      const tilemo::ConversionOutcome outcome = tilemo::RunConversion(
          ConvertRequest{piece, foreground, background,
                         tilemo::FontSource::ListEntry(fontName, tilemo::kFontFolderPrefix)},
          pieceArt);
      if (!outcome.artWritten) {
        problem = StatusInBothLanguages(outcome.status);
        if (outcome.status == tilemo::messages::kCharacterNotInFont) {
          AddLine(result.missing, Cp932ToUtf8(characters[first]) + " (" +
                                      LineLabel(lineIndex + 1, first + 1) + ")");
        }
        break;
      }
      for (const std::size_t index : outcome.leftOut) {
        AddLine(result.missing, Cp932ToUtf8(characters[first + index]) + " (" +
                                    LineLabel(lineIndex + 1, first + index + 1) + ")");
      }
      if (!lineArt.empty()) lineArt += "\r\n";
      lineArt += pieceArt.text;
      first += count;
    } while (first < characters.size());
    if (!problem.empty()) {
      AddLine(result.status, numbered ? LineLabel(lineIndex + 1, 0) + ": " + problem : problem);
      continue;
    }
    if (!art.empty()) art += "\r\n";
    art += lineArt;
    if (art.size() > kMaxArtBytes) {
      result = PageResult();
      result.status = Bilingual(
          "\xe7\xb5\xb5\xe3\x81\x8c\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x99\xe3\x81\x8e\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82",  // 絵が大きすぎます。
          "The art is too large for the page (more than " + std::to_string(kMaxArtBytes >> 20) +
              " MiB): use fewer characters, shorter cells or tilemo.");
      return;
    }
  }
  if (cp932Cells) {
    result.artCp932 = art;
    art = Cp932ToUtf8(art);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < art.size(); ++i) {
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') continue;
    art[kept++] = art[i];
  }
  art.resize(kept);
  result.art = std::move(art);
}

}  // namespace

extern "C" {

/// Keeps a font's bytes in the in-memory font folder under `name` (a file name, no folders),
/// where the request opens it as a font list entry, as the Windows program does. 0 when done.
/// A font the page cannot draw from is kept with its problem, which its requests then report.
EMSCRIPTEN_KEEPALIVE int tilemo_put_font(const char* name, const char* bytes, std::size_t size) {
  const std::string entry = Utf8ToCp932(name);
  const std::string folder = tilemo::kFontFolderPrefix;
  mkdir(folder.c_str(), 0755);
  std::FILE* file = std::fopen((folder + entry).c_str(), "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return 1;
  fontProblems.erase(entry);
  try {
    std::string problem = FontProblem(entry, std::string(bytes, size));
    if (!problem.empty()) fontProblems.emplace(entry, std::move(problem));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

/// Draws the text (UTF-8, lines split at LF) with the cells and the font list entry, `wrap`
/// characters a block (0: no limit). The outcome is read with the functions below.
EMSCRIPTEN_KEEPALIVE void tilemo_render(const char* text, const char* foreground,
                                        const char* background, const char* fontName,
                                        unsigned wrap) {
  try {
    Render(text, foreground, background, Utf8ToCp932(fontName), wrap);
  } catch (const tilemo::FontFileError& error) {
    result = PageResult();
    result.status = Bilingual("\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x82\x92\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // フォントを読めません。
                              "The font cannot be read: " + Cp932ToUtf8(error.message()));
  } catch (const std::bad_alloc&) {
    result = PageResult();
    result.status = Bilingual("\xe3\x83\xa1\xe3\x83\xa2\xe3\x83\xaa\xe3\x81\x8c\xe8\xb6\xb3\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // メモリが足りません。
                              "Out of memory.");
  }
}

EMSCRIPTEN_KEEPALIVE const char* tilemo_art() { return result.art.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_size() { return result.art.size(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_art_cp932() { return result.artCp932.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_cp932_size() { return result.artCp932.size(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_status() { return result.status.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_missing() { return result.missing.c_str(); }

}  // extern "C"
