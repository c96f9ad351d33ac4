#include "tilemo_tool.h"

#include <new>
#include <optional>
#include <utility>

#include "command_line.h"
#include "request/convert_request.h"
#include "font_catalog.h"
#include "fonts/font_file_error.h"
#include "request/font_folder.h"
#include "host_text.h"
#include "request/messages.h"
#include "text/shift_jis.h"
#include "terminal.h"
#include "text_encoding.h"
#include "widen.h"

#ifndef TILEMO_VERSION
#define TILEMO_VERSION "0"
#endif

namespace tilemo::cli {

namespace {

// How the font reaches the engine: as a font list entry (opened as "./font/" + name, exactly as
// the Windows program opens it) or, for a font elsewhere, by its path.
struct FontChoice {
  std::optional<std::string> fontName;  ///< engine form; none: the engine says no font is selected
  std::optional<std::string> fontPath;  ///< engine form; when set, opened as given
};

FontChoice ChooseFont(const std::optional<std::string>& font) {
  if (!font) {
    // As the Windows program's list shows the folder: its first entry.
    const std::vector<std::string> names = ListFontFolder();
    if (names.empty()) return {};
    return {names.front(), std::nullopt};
  }
  const std::string path = HostToEnginePath(*font);
  if (HasFolderPart(path)) return {std::nullopt, path};
  // A bare name is a font list entry when the folder has it (even a folder of that name, so the
  // user hears why it cannot be read), else a file here, else an entry the engine reports missing.
  if (PathExists(FontPathFor(path)) || !PathExists(path)) return {path, std::nullopt};
  return {std::nullopt, path};
}

// The art as it goes to standard output: with --sjis exactly as the engine made it; otherwise
// UTF-8 with the platform's line ends. Cells never hold CR or LF, so every CR LF is a line end.
std::string ArtForStream(const std::string& art, StreamEncoding encoding) {
  if (encoding == StreamEncoding::kCp932) return art;
  std::string text = Cp932ToUtf8(art);
  if (std::string(kLineEnd) == "\n") {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      text[kept++] = text[i];
    }
    text.resize(kept);
  }
  return text;
}

// Collects what one conversion shows. The art is turned into its stream form at once, so the
// engine's copy can go as soon as RunConversion returns.
class CollectingView : public ConversionView {
 public:
  explicit CollectingView(StreamEncoding encoding) : encoding_(encoding) {}
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowOutput(const std::string& art) override { this->art = ArtForStream(art, encoding_); }
  void NoteLeftOut(const std::vector<std::size_t>& characterIndices) override {
    leftOut = characterIndices;
  }

  std::string status;                // the status line afterwards; empty when all went well
  std::string art;                   // in the stream encoding
  std::vector<std::size_t> leftOut;  // 0-based characters without a bitmap

 private:
  StreamEncoding encoding_;
};

// Splits a code page 932 text into pieces of `size` characters; a lead byte and its trail byte
// are one character.
std::vector<std::string> SplitIntoPieces(const std::string& text, std::size_t size) {
  if (size == 0) return {text};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    i += pair ? 2 : 1;
    if (++count == size) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
      count = 0;
    }
  }
  if (start < text.size() || pieces.empty()) pieces.push_back(text.substr(start));
  return pieces;
}

// The byte offset of character `index` in a code page 932 text.
std::size_t CharacterOffset(const std::string& text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < index && at < text.size(); ++n) {
    at += IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
  }
  return at;
}

std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    at += IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
  }
  return count;
}

// A font or memory failure ends the whole run with its exit status.
struct RunStopped {
  int status;
};

class Tool {
 public:
  Tool(const Options& options, Terminal& terminal) : options_(options), terminal_(terminal) {}

  int Run();

 private:
  void ConvertLine(const std::string& cp932Text, std::size_t lineNumber, bool numbered);
  void Report(const std::string& streamText) { terminal_.WriteErr(streamText + kLineEnd); }
  std::string LinePrefix(std::size_t lineNumber, bool numbered) const {
    return numbered ? "line " + std::to_string(lineNumber) + ": " : std::string();
  }
  StreamEncoding encoding() const { return terminal_.encoding(); }

  const Options& options_;
  Terminal& terminal_;
  std::string foreground_;  // code page 932
  std::string background_;  // code page 932
  FontChoice font_;
  bool artWritten_ = false;
  int status_ = kExitDone;
};

int Tool::Run() {
  foreground_ = options_.foreground ? HostTextToCp932(*options_.foreground, encoding())
                                    : std::string(messages::kDefaultForeground);
  background_ = options_.background ? HostTextToCp932(*options_.background, encoding())
                                    : std::string(messages::kDefaultBackground);
  for (const auto* cell : {&foreground_, &background_}) {
    if (cell->find(kNoCp932Form) != std::string::npos) {
      Report(std::string("tilemo: the ") + (cell == &foreground_ ? "--fg" : "--bg") +
             " cell holds a character that code page 932 does not have");
      return kExitUsage;
    }
  }
  font_ = ChooseFont(options_.font);
  try {
    if (!options_.texts.empty()) {
      const bool numbered = options_.texts.size() > 1;
      for (std::size_t i = 0; i < options_.texts.size(); ++i) {
        ConvertLine(HostTextToCp932(options_.texts[i], encoding()), i + 1, numbered);
      }
    } else {
      // One line is read ahead, so that the first line's messages already know whether the
      // input has several lines; each line is still drawn as soon as the next one has come.
      std::string line;
      std::string next;
      bool have = terminal_.ReadLine(line);
      for (std::size_t number = 1; have; ++number) {
        const bool haveNext = terminal_.ReadLine(next);
        ConvertLine(StreamTextToCp932(line, encoding()), number, haveNext || number > 1);
        line.swap(next);
        have = haveNext;
      }
    }
  } catch (const RunStopped& stopped) {
    return stopped.status;
  }
  return status_;
}

void Tool::ConvertLine(const std::string& cp932Text, std::size_t lineNumber, bool numbered) {
  const std::string prefix = LinePrefix(lineNumber, numbered);
  const std::string separator = encoding() == StreamEncoding::kCp932 ? "\r\n" : kLineEnd;
  // The separator goes first, so that the line's output is one write.
  std::string blocks = artWritten_ ? separator : std::string();
  bool firstPiece = true;
  std::string warning;
  try {
    const std::string text = options_.widen ? WidenHalfWidth(cp932Text) : cp932Text;
    std::size_t firstCharacter = 0;  // of the current piece, in the whole line
    for (const std::string& piece : SplitIntoPieces(text, options_.wrap)) {
      CollectingView view(encoding());
      const ConvertRequest request{piece, foreground_, background_, font_.fontName};
      if (font_.fontPath) {
        RunConversionWithFontPath(request, *font_.fontPath, view);
      } else {
        RunConversion(request, view);
      }
      if (!view.status.empty()) {
        // The line is drawn whole or not at all.
        Report(prefix + Cp932ToStream(view.status, encoding()));
        status_ = kExitStatusMessage;
        return;
      }
      for (const std::size_t index : view.leftOut) {
        const std::size_t at = CharacterOffset(piece, index);
        warning += (warning.empty() ? "" : ", ") + piece.substr(at, 2) + " (character " +
                   std::to_string(firstCharacter + index + 1) + ")";
      }
      if (!firstPiece) {
        blocks += separator;
      }
      if (blocks.empty()) {
        blocks = std::move(view.art);  // the usual single piece: no second copy of a large art
      } else {
        blocks += view.art;
      }
      firstPiece = false;
      firstCharacter += CharacterCount(piece);
    }
  } catch (const FontFileError& error) {
    Report(EnginePathToStream(error.message(), encoding()));
    throw RunStopped{kExitFontFile};
  } catch (const std::bad_alloc&) {
    blocks.clear();
    blocks.shrink_to_fit();
    Report(messages::kOutOfMemory);
    throw RunStopped{kExitOutOfMemory};
  }
  if (!warning.empty()) {
    Report(prefix + "warning: not in the font, left out of the art: " + Cp932ToStream(warning, encoding()));
  }
  terminal_.WriteOut(blocks);
  artWritten_ = true;
}

std::string InStreamEncoding(const std::string& utf8, StreamEncoding encoding) {
  return encoding == StreamEncoding::kUtf8 ? utf8 : Utf8ToCp932(utf8);
}

int ListFonts(Terminal& terminal) {
  std::string listing;
  for (const std::string& name : ListFontFolder()) {
    const std::optional<FontSummary> summary = ReadFontSummary(FontPathFor(name));
    if (!summary) continue;  // not a BDF font, or unreadable: the engine could not use it
    const std::string size = summary->pixelSize > 0 ? std::to_string(summary->pixelSize) : "?";
    listing += EnginePathToStream(name, terminal.encoding()) + "\t" + size + " px\t" +
               std::to_string(summary->glyphCount) + " glyphs" + kLineEnd;
  }
  terminal.WriteOut(listing);
  return kExitDone;
}

}  // namespace

int RunTilemo(const std::vector<std::string>& args) {
  Options options;
  const std::string problem = ParseCommandLine(args, options);
  Terminal terminal(options.sjis ? StreamEncoding::kCp932 : StreamEncoding::kUtf8);
  auto toStream = [&terminal](const std::string& text) {
    std::string converted = InStreamEncoding(text, terminal.encoding());
    if (std::string(kLineEnd) != "\n") {
      std::string withCr;
      for (const char c : converted) withCr += c == '\n' ? std::string(kLineEnd) : std::string(1, c);
      converted.swap(withCr);
    }
    return converted;
  };
  if (!problem.empty()) {
    terminal.WriteErr("tilemo: " + HostToStream(problem, terminal.encoding()) + kLineEnd +
                      toStream(UsageText()));
    return kExitUsage;
  }
  try {
    switch (options.action) {
      case Action::kHelp:
        terminal.WriteOut(toStream(HelpText()));
        return kExitDone;
      case Action::kVersion:
        terminal.WriteOut(toStream(std::string("tilemo ") + TILEMO_VERSION + "\n"));
        return kExitDone;
      case Action::kListFonts:
        return ListFonts(terminal);
      case Action::kConvert:
        break;
    }
    Tool tool(options, terminal);
    return tool.Run();
  } catch (const std::bad_alloc&) {
    terminal.WriteErr(std::string(messages::kOutOfMemory) + kLineEnd);
    return kExitOutOfMemory;
  }
}

}  // namespace tilemo::cli
