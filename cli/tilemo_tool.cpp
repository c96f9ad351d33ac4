#include "tilemo_tool.h"

#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "blocks.h"
#include "cells.h"
#include "display_width.h"
#include "command_line.h"
#include "request/convert_request.h"
#include "font_catalog.h"
#include "fonts/font_file_error.h"
#include "layout/art_sink.h"
#include "request/font_folder.h"
#include "host_text.h"
#include "line_input.h"
#include "base/memory_budget.h"
#include "request/messages.h"
#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "terminal.h"
#include "text_encoding.h"
#include "widen.h"

#ifndef TILEMO_VERSION
#define TILEMO_VERSION "0"
#endif

namespace tilemo::cli {

namespace {

// Memory exhaustion, in the words the Windows program uses for it.
constexpr char kOutOfMemory[] = "Out of memory.";

FontSource ChooseFont(const std::optional<std::string>& font) {
  if (!font) {
    // As the Windows program's list shows the folder: its first entry; else the first font of
    // the font path.
    const std::vector<std::string> names = ListFontFolder();
    if (!names.empty()) return FontSource::ListEntry(names.front(), kFontFolderPrefix);
    for (const std::string& folder : FontPathFolders()) {
      const std::vector<std::string> found = ListFontFolder(folder);
      if (!found.empty()) return FontSource::File(folder + found.front());
    }
    return {};
  }
  const std::string path = HostToEnginePath(*font);
  if (HasFolderPart(path)) return FontSource::File(path);
  // A bare name is a font list entry when the folder has it (even a folder of that name, so the
  // user hears why it cannot be read), else a file here, else one in a folder of the font path,
  // else an entry the engine reports missing.
  const std::string entryPath = FontPathFor(kFontFolderPrefix, path);
  if (PathExists(entryPath)) return FontSource::File(entryPath);
  if (PathExists(path)) return FontSource::File(path);
  for (const std::string& folder : FontPathFolders()) {
    if (PathExists(folder + path)) return FontSource::File(folder + path);
  }
  return FontSource::File(entryPath);
}

// Standard output as an art sink: the line's separator goes ahead of its first byte.
class StreamSink : public ArtSink {
 public:
  StreamSink(Terminal& terminal, std::string separator)
      : terminal_(terminal), separator_(std::move(separator)) {}
  void Write(std::string_view bytes) override {
    if (!separator_.empty()) {
      terminal_.WriteOut(separator_);
      separator_.clear();
    }
    terminal_.WriteOut(bytes);
  }

 private:
  Terminal& terminal_;
  std::string separator_;
};

// A font or memory failure ends the whole run with its exit status.
struct RunStopped {
  int status;
};

class Tool {
 public:
  Tool(const Options& options, const Cells& cells, Terminal& terminal)
      : options_(options), foreground_(cells.foreground), background_(cells.background), terminal_(terminal) {}

  int Run();

 private:
  /// Draws one line of text and reports its outcome; a font or memory failure stops the run.
  void ConvertLine(const std::string& cp932Text, std::size_t lineNumber, bool numbered);
  /// The line end of the art and between its blocks.
  std::string ArtLineEnd() const;
  /// How a line's art is laid out: its line ends and where it breaks into blocks.
  ArtFormat BlockFormat() const;
  /// The warning naming the characters left out of a line's art; empty when none were.
  std::string LeftOutWarning(const std::string& text, const std::vector<std::size_t>& leftOut,
                             const WidenedText* widened) const;
  void Report(const std::string& streamText) { terminal_.WriteErr(streamText + kLineEnd); }
  std::string LinePrefix(std::size_t lineNumber, bool numbered) const {
    return numbered ? "line " + std::to_string(lineNumber) + ": " : std::string();
  }
  StreamEncoding encoding() const { return terminal_.encoding(); }

  const Options& options_;
  const std::string& foreground_;  // code page 932
  const std::string& background_;  // code page 932
  Terminal& terminal_;
  FontSource font_;
  BlockLimits limits_;  // where long lines break into blocks
  std::string lineEnd_;  // of the art and between its blocks
  bool artWritten_ = false;
  int status_ = kExitDone;
};

int Tool::Run() {
  font_ = ChooseFont(options_.font);
  lineEnd_ = ArtLineEnd();
  limits_.characters = options_.wrap;
  if (options_.width) {
    limits_.columns = *options_.width;  // 0: never broken
  } else if (options_.wrap == 0 && encoding() == StreamEncoding::kUtf8) {
    // On a terminal the art fits its width unless asked otherwise; into a pipe or a file it is
    // not broken, and --sjis stays byte for byte what the Windows program makes.
    limits_.columns = terminal_.OutputColumns().value_or(0);
  }
  try {
    if (!options_.texts.empty()) {
      const bool numbered = options_.texts.size() > 1;
      for (std::size_t i = 0; i < options_.texts.size(); ++i) {
        ConvertLine(HostTextToCp932(options_.texts[i], encoding()), i + 1, numbered);
      }
    } else {
      // Each line is drawn as soon as it has been read; lines of standard input are always
      // numbered in messages, since whether more will come is not known yet.
      LineInput input([this](char* buffer, std::size_t size) { return terminal_.ReadIn(buffer, size); },
                      encoding() == StreamEncoding::kCp932 ? LineRules::kCp932 : LineRules::kText);
      std::string line;
      for (std::size_t number = 1;; ++number) {
        MemoryBudget budget;  // one line's input and art
        if (!input.Next(line, budget)) break;
        if (line.empty()) continue;  // an empty line draws nothing
        ConvertLine(StreamTextToCp932(line, encoding()), number, true);
      }
    }
  } catch (const RunStopped& stopped) {
    return stopped.status;
  }
  return status_;
}

std::string Tool::ArtLineEnd() const {
  // --sjis gives the Windows program's bytes, CR LF; otherwise the platform's own line end.
  return encoding() == StreamEncoding::kCp932 ? "\r\n" : kLineEnd;
}

ArtFormat Tool::BlockFormat() const {
  ArtFormat format;
  format.lineEnd = lineEnd_;
  format.pieceSeparator = lineEnd_;
  // Blocks by --wrap's characters and by the columns a terminal shows: a character's columns
  // are those of its share of the first art line.
  format.choosePieces = [this](std::size_t count, const std::function<std::string_view(std::size_t)>& firstLineOf) {
    const std::function<std::size_t(std::size_t)> columnsOf = [&](std::size_t i) -> std::size_t {
      const std::string_view line = firstLineOf(i);
      return encoding() == StreamEncoding::kUtf8 ? DisplayColumns(line)
                                                 : DisplayColumns(Cp932ToUtf8(std::string(line)));
    };
    return BreakIntoBlocks(count, limits_, columnsOf);
  };
  return format;
}

std::string Tool::LeftOutWarning(const std::string& text, const std::vector<std::size_t>& leftOut,
                                 const WidenedText* widened) const {
  std::string warning;
  for (const std::size_t index : leftOut) {
    // Positions count the characters as the user typed them, before any widening.
    const std::size_t typed =
        widened != nullptr && index < widened->typedPosition.size() ? widened->typedPosition[index] : index;
    const std::size_t at = Cp932CharOffset(text, index);
    warning += (warning.empty() ? "" : ", ") + text.substr(at, Cp932CharLength(text, at)) +
               " (character " + std::to_string(typed + 1) + ")";
  }
  return warning.empty() ? warning : "warning: not in the font, left out of the art: " + warning;
}

void Tool::ConvertLine(const std::string& cp932Text, std::size_t lineNumber, bool numbered) {
  const std::string prefix = LinePrefix(lineNumber, numbered);
  WidenedText widened;
  if (options_.widen) widened = WidenHalfWidth(cp932Text);
  const std::string& text = options_.widen ? widened.text : cp932Text;
  ConversionOutcome outcome;
  try {
    // The blocks come from one scan of the font, and the art streams out only once every block
    // is known to be drawable: a line is drawn whole or not at all.
    StreamSink stream(terminal_, artWritten_ ? lineEnd_ : std::string());
    outcome = RunConversion({text, foreground_, background_, font_}, stream, BlockFormat());
  } catch (const FontFileError& error) {
    Report(EnginePathToStream(error.message(), encoding()));
    throw RunStopped{kExitFontFile};
  } catch (const std::bad_alloc&) {
    Report(kOutOfMemory);
    throw RunStopped{kExitOutOfMemory};
  }
  if (!outcome.artWritten) {
    Report(prefix + Cp932ToStream(outcome.status, encoding()));
    status_ = kExitStatusMessage;
    return;
  }
  const std::string warning = LeftOutWarning(text, outcome.leftOut, options_.widen ? &widened : nullptr);
  if (!warning.empty()) Report(prefix + Cp932ToStream(warning, encoding()));
  artWritten_ = true;
}

std::string InStreamEncoding(const std::string& utf8, StreamEncoding encoding) {
  return encoding == StreamEncoding::kUtf8 ? utf8 : Utf8ToCp932(utf8);
}

int ListFonts(Terminal& terminal) {
  std::string listing;
  for (const std::string& name : ListFontFolder()) {
    const std::optional<FontSummary> summary = ReadFontSummary(FontPathFor(kFontFolderPrefix, name));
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
  std::string problem = ParseCommandLine(args, options);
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
  Cells cells;
  if (problem.empty() && options.action == Action::kConvert) {
    problem = ChooseCells(options, terminal.encoding(), cells);
  }
  if (problem.empty() && options.action == Action::kConvert && options.texts.empty() && !terminal.inputOpen()) {
    problem = "no TEXT given and standard input is closed";
  }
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
    Tool tool(options, cells, terminal);
    return tool.Run();
  } catch (const std::bad_alloc&) {
    terminal.WriteErr(std::string(kOutOfMemory) + kLineEnd);
    return kExitOutOfMemory;
  } catch (const StreamError& error) {
    terminal.WriteErr(std::string("tilemo: ") + error.what() + kLineEnd);
    return kExitStream;
  }
}

}  // namespace tilemo::cli
