#include "tilemo_tool.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "base/memory_budget.h"
#include "catalog/font_choice.h"
#include "catalog/font_folder.h"
#include "catalog/font_search.h"
#include "catalog/installed_fonts.h"
#include "catalog/open_fonts.h"
#include "cells.h"
#include "command_line.h"
#include "cp932_text_source.h"
#include "file_error_text.h"
#include "font_listing.h"
#include "core/conversion.h"
#include "files/font_file.h"
#include "files/font_file_error.h"
#include "files/font_format_error.h"
#include "fonts/bitmap_font.h"
#include "fonts/encoded_bitmap_font.h"
#include "host_text.h"
#include "line_input.h"
#include "quoting.h"
#include "message_locale.h"
#include "request/status_messages.h"
#include "sources/by_encoding/source_by_encoding.h"
#include "sources/by_name/named_source.h"
#include "sources/outline/outline_face_info.h"
#include "sources/outline/outline_font.h"
#include "terminal.h"
#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "text/drawn_characters.h"
#include "text/invisible_characters.h"
#include "text/utf8.h"
#include "text_encoding.h"
#include "text_faults.h"
#include "text/widen.h"

#ifndef TILEMO_VERSION
#define TILEMO_VERSION "0"
#endif

namespace tilemo::cli {

namespace {

// The most characters a warning names; the others are counted.
constexpr std::size_t kMostCharactersWarned = 10;

// Memory exhaustion, in the words the Windows program uses for it.
constexpr char kOutOfMemory[] = "Out of memory.";

// What starts every message, so a message in a pipeline says where it comes from.
constexpr char kMessagePrefix[] = "tilemo: ";

// The font of --sjis (engine path form): a BDF whose glyphs are named by their JIS codes; none
// when there is none.
std::optional<std::string> ChooseNamedFont(const std::optional<std::string>& font) {
  if (!font) {
    // As the Windows program's list shows the folder: its first entry; else the first font of
    // the font path.
    const std::vector<std::string> names = ListFontFolder();
    if (!names.empty()) return kFontFolderPrefix + names.front();
    for (const std::string& folder : FontPathEntries(ProcessSearchEnvironment())) {
      const std::vector<std::string> found = ListFontFolder(JoinPath(folder, ""));
      if (!found.empty()) return JoinPath(folder, found.front());
    }
    return std::nullopt;
  }
  const std::string path = HostToEnginePath(*font);
  if (HasFolderPart(path)) return path;
  // A bare name is a font list entry when the folder has it (even a folder of that name, so the
  // user hears why it cannot be read), else a file here, else one in a folder of the font path,
  // else an entry the engine reports missing.
  const std::string entryPath = kFontFolderPrefix + path;
  if (PathExists(entryPath)) return entryPath;
  if (PathExists(path)) return path;
  for (const std::string& folder : FontPathEntries(ProcessSearchEnvironment())) {
    if (PathExists(JoinPath(folder, path))) return JoinPath(folder, path);
  }
  return entryPath;
}

// Whether --sjis takes the font at path (engine form) by the Windows program's rules, glyphs by
// their JIS names: an uncompressed BDF, and anything that is not plainly some other font (a file
// that cannot be opened or is no font at all is reported as those rules report it). A missing
// file, or a font of another format (PCF, compressed, TrueType or OpenType), is not.
bool TakenByJisNames(const std::string& path) {
  try {
    FontFile file{FilePath(path)};
    if (!file.CanSeek()) return true;
    if (IsOutlineFont(file)) return false;
    file.Seek(0);
    MemoryBudget budget(16u << 20);
    const FontHeader header = ReadFontHeader(file, path, budget);
    return header.format == FontFormat::kBdf && !header.compressed;
  } catch (const FontFileError& error) {
    return error.cause() != FileErrorCause::kFileNotFound;
  } catch (const FontFormatError&) {
    return true;
  }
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
    wrote_ = wrote_ || !bytes.empty();
  }

  /// Whether any art went out: trimmed art of a blank line has none.
  bool wrote() const { return wrote_; }

 private:
  Terminal& terminal_;
  std::string separator_;
  bool wrote_ = false;
};

// A font or memory failure ends the whole run with its exit status.
struct RunStopped {
  int status;
};

// The outline fonts' pixel size without --size.
constexpr int kDefaultOutlineSize = 16;

class Tool {
 public:
  Tool(const Options& options, const Cells& cells, Terminal& terminal)
      : options_(options), foreground_(cells.foreground), background_(cells.background), shades_(cells.shades),
        terminal_(terminal) {}

  int Run();

 private:
  /// Draws one line of text (UTF-8; code page 932 with --sjis) and reports its outcome; a font
  /// or memory failure stops the run.
  void ConvertLine(const std::string& text, std::size_t lineNumber, bool numbered);
  /// Draws a request; a font or memory failure is reported and stops the run, and a glyph that
  /// cannot be loaded (GlyphLoadError) is the caller's to report.
  ConversionOutcome Draw(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink);
  /// Draws every line of the run into one document (a web page, a picture), each line
  /// starting a block of its own.
  void ConvertDocument();
  /// True when the art is one document of all the lines, not art a line at a time.
  bool Document() const {
    return options_.format == ArtFormat::kHtml || options_.format == ArtFormat::kSvg ||
           options_.format == ArtFormat::kPng;
  }
  /// True where the terminal says it shows 24-bit colour (COLORTERM truecolor or 24bit).
  static bool TerminalTakesTrueColor() {
    const char* colorTerm = std::getenv("COLORTERM");
    return colorTerm != nullptr && (std::string(colorTerm) == "truecolor" || std::string(colorTerm) == "24bit");
  }
  /// Chooses and opens the fonts of the run; false when there are none, after saying why.
  bool PrepareFonts();
  /// Says that --size and --shades, which only outline fonts answer, change nothing in the
  /// art of the bitmap fonts chosen; the art and the exit status are what they would be without.
  void WarnOfOutlineOptions();
  /// What is wrong with a refused line's bytes when they are not in the encoding read: UTF-8
  /// that is not valid, or UTF-8 given with --sjis; none when the refusal itself says it.
  std::optional<std::string> EncodingFault(const std::string& text) const;
  /// Opens fonts chosen by the search path's rules, drawn by encoding; with cp932Text the
  /// lines' text is code page 932 (--sjis). False when there are none, after saying why.
  bool OpenFontsByEncoding(const ChosenFonts& chosen, bool cp932Text);
  /// The line's text in the engine's encoding: UTF-8, or code page 932 with --sjis.
  std::string EngineText(const std::string& text, bool fromArguments) const;
  /// The line end of the art and between its blocks.
  std::string ArtLineEnd() const;
  /// How a line's art is laid out: its line ends and where it breaks into blocks.
  ArtLayout BlockLayout() const;
  /// The warning naming the characters left out of a line's art; empty when none were.
  std::string LeftOutWarning(const std::vector<LeftOutCharacter>& characters, const WidenedText* widened) const;
  void Report(const std::string& streamText) { terminal_.WriteErr(kMessagePrefix + streamText + kLineEnd); }
  /// A refusal's status message, with an English gloss for readers outside Japanese.
  std::string StatusText(Refusal refusal) const;
  /// Stops the run when the font of --sjis turns out to be no BDF font at all: a line the
  /// font cannot draw is then no fault of the line.
  void CheckNamedFontIsBdf();
  /// Text in the engine's encoding as bytes for the standard streams.
  std::string ToStream(const std::string& text) const { return named() ? Cp932ToStream(text, encoding()) : text; }
  /// True with --sjis: glyphs by name from a BDF, the Windows program's rules.
  bool named() const { return options_.sjis; }
  static std::string LinePrefix(std::size_t lineNumber, bool numbered) {
    return numbered ? "line " + std::to_string(lineNumber) + ": " : std::string();
  }
  StreamEncoding encoding() const { return terminal_.encoding(); }

  const Options& options_;
  const std::string& foreground_;  // UTF-8; code page 932 with --sjis
  const std::string& background_;  // likewise
  const std::vector<std::string>& shades_;  // --shades, blank first; none: the two cells
  Terminal& terminal_;
  std::unique_ptr<OpenFonts> fonts_;      // the default mode's, open for the whole run
  std::unique_ptr<GlyphSource> source_;  // chosen once; none: no font (--sjis)
  Converter converter_;  // every line's, so what its writers make serves the lines after
  PieceLimits limits_;  // where long lines break into blocks
  std::string lineEnd_;  // of the art and between its blocks
  std::string namedFontPath_;  // --sjis: the font's path (engine form)
  bool namedFontChecked_ = false;
  bool artWritten_ = false;
  int status_ = kExitDone;
};

bool Tool::PrepareFonts() {
  if (named()) {
    const std::optional<std::string> font =
        options_.fonts.empty() ? std::nullopt : std::optional<std::string>(options_.fonts[0]);
    const std::optional<std::string> path = ChooseNamedFont(font);
    if (path && TakenByJisNames(*path)) {
      namedFontPath_ = *path;
      source_ = std::make_unique<NamedSource>(FilePath(*path));
      WarnOfOutlineOptions();
      return true;
    }
    // No BDF of glyphs named by JIS code: the font of the path that -f names, or the default
    // font, drawn by encoding. A name found nowhere is left to the rules of the BDF path, which
    // report the file the Windows program would have opened.
    std::vector<std::string> names;
    if (font) names.push_back(HostToEnginePath(*font));
    const ChosenFonts chosen = ChooseFonts(names, ProcessSearchEnvironment(), FontNameLanguage());
    if (chosen.fault != FontChoiceFault::kNone && path) {
      namedFontPath_ = *path;
      source_ = std::make_unique<NamedSource>(FilePath(*path));
      WarnOfOutlineOptions();
      return true;
    }
    return OpenFontsByEncoding(chosen, /*cp932Text=*/true);
  }
  std::vector<std::string> names;
  for (const std::string& font : options_.fonts) names.push_back(HostToEnginePath(font));
  const SearchEnvironment environment = ProcessSearchEnvironment();
  return OpenFontsByEncoding(
      names.empty() ? ChooseDefaultFonts(environment, FontNameLanguage()) : ChooseFonts(names, environment, FontNameLanguage()),
      /*cp932Text=*/false);
}

void Tool::WarnOfOutlineOptions() {
  if (options_.size) Report("warning: --size sizes outline fonts only; the bitmap fonts chosen draw at their own size");
  if (!shades_.empty()) {
    Report("warning: --shades draws the levels of outline fonts only; the bitmap fonts chosen draw in its first "
           "and last cells");
  }
}

std::optional<std::string> Tool::EncodingFault(const std::string& text) const {
  if (named()) return ReadsAsUtf8(text) ? std::optional<std::string>(kNotCp932Text) : std::nullopt;
  return InvalidUtf8Text(text);
}

bool Tool::OpenFontsByEncoding(const ChosenFonts& chosen, bool cp932Text) {
  if (chosen.fault != FontChoiceFault::kNone) {
    Report(EnginePathToStream(FontChoiceFaultText(chosen), encoding()));
    return false;
  }
  try {
    const OutlineRendering rendering = shades_.empty() ? OutlineRendering::kMonochrome : OutlineRendering::kGrey;
    fonts_ = std::make_unique<OpenFonts>(chosen.paths, chosen.faces, options_.size.value_or(kDefaultOutlineSize),
                                         rendering);
    // A font that cannot be drawn at the size is left out while another can draw.
    for (const FontSizeError& error : fonts_->unsized()) {
      const std::string text = FontFormatErrorForUser(error);
      Report(EnginePathToStream(fonts_->any() ? "warning: " + text + "; left out" : text, encoding()));
    }
    if (!fonts_->any()) return false;
    if (!fonts_->anyOutline()) WarnOfOutlineOptions();
    source_ = std::make_unique<SourceByEncoding>(fonts_->TakeFonts());
    if (cp932Text) source_ = std::make_unique<Cp932TextSource>(std::move(source_));
  } catch (const FontFileError& error) {
    Report(EnginePathToStream(FileErrorForUser(error), encoding()));
    return false;
  } catch (const FontFormatError& error) {
    Report(EnginePathToStream(FontFormatErrorForUser(error), encoding()));
    return false;
  }
  return true;
}

std::string Tool::StatusText(Refusal refusal) const {
  const std::string status = Cp932ToStream(StatusMessage(refusal), encoding());
  if (MessagesInJapanese()) return status;
  const TextForm form = named() ? TextForm::kShiftJisFullWidth : TextForm::kUtf8;
  return status + " (" + StatusInEnglish(refusal, form) + ")";
}

void Tool::CheckNamedFontIsBdf() {
  if (namedFontChecked_) return;
  namedFontChecked_ = true;
  std::string problem;
  try {
    FontFile file{FilePath(namedFontPath_)};
    MemoryBudget budget(16u << 20);
    const FontHeader header = ReadFontHeader(file, namedFontPath_, budget);
    if (header.format != FontFormat::kBdf || header.compressed) problem = QuoteControls(namedFontPath_) + ": not a BDF font";
  } catch (const FontFileError&) {
    return;  // the next line reports it as it always has
  } catch (const FontFormatError&) {
    problem = QuoteControls(namedFontPath_) + ": not a BDF font";
  }
  if (problem.empty()) return;
  Report(EnginePathToStream(problem, encoding()));
  throw RunStopped{kExitFontFile};
}

std::string Tool::EngineText(const std::string& text, bool fromArguments) const {
  if (!named()) return text;  // arguments and standard input are UTF-8 already
  return fromArguments ? HostTextToCp932(text, encoding()) : StreamTextToCp932(text, encoding());
}

int Tool::Run() {
  if (options_.format == ArtFormat::kPng && terminal_.OutputColumns()) {
    Report("--format png writes a picture; send it to a file or a pipe, not to a terminal");
    return kExitUsage;
  }
  if (options_.format == ArtFormat::kAnsi) terminal_.EnableEscapes();
  if (!PrepareFonts()) return kExitFontFile;
  lineEnd_ = ArtLineEnd();
  limits_.characters = options_.wrap;
  limits_.ambiguous = options_.ambiguousWide ? AmbiguousWidth::kWide : AmbiguousWidth::kNarrow;
  // Banner text breaks between words; --sjis keeps the Windows program's breaks.
  limits_.breakAtSpaces = !named();
  if (options_.width) {
    limits_.columns = *options_.width;  // 0: never broken
  } else if (options_.wrap == 0 && encoding() == StreamEncoding::kUtf8) {
    // On a terminal the art fits its width unless asked otherwise; into a pipe or a file it is
    // not broken, and --sjis stays byte for byte what the Windows program makes.
    limits_.columns = terminal_.OutputColumns().value_or(0);
  }
  try {
    if (Document()) {
      ConvertDocument();
    } else if (!options_.texts.empty()) {
      const bool numbered = options_.texts.size() > 1;
      for (std::size_t i = 0; i < options_.texts.size(); ++i) {
        ConvertLine(EngineText(options_.texts[i], true), i + 1, numbered);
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
        ConvertLine(EngineText(line, false), number, true);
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

ArtLayout Tool::BlockLayout() const {
  ArtLayout layout;
  layout.lineEnd = lineEnd_;
  layout.pieceSeparator = lineEnd_;
  layout.limits = limits_;
  layout.shape = options_.shape;
  layout.format = options_.format;
  layout.colors.inks = options_.inkColors;
  layout.colors.rainbow = options_.rainbow;
  layout.colors.blank = options_.blankColor;
  layout.colors.trueColor = TerminalTakesTrueColor();
  layout.align = options_.align;
  // Aligned within --width, else the terminal's width, else the widest block.
  layout.alignWidth = options_.width.value_or(limits_.columns);
  layout.spacing = options_.spacing;
  layout.scale = options_.scale;
  return layout;
}

std::string Tool::LeftOutWarning(const std::vector<LeftOutCharacter>& characters, const WidenedText* widened) const {
  // Each character once, at its first place, and no more of them than a line of warning holds:
  // a long line of one missing character would otherwise write megabytes of warning.
  std::string warning;
  std::set<std::string> seen;
  std::size_t more = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!seen.insert(characters[i].text).second) continue;
    if (seen.size() > kMostCharactersWarned) {
      ++more;
      continue;
    }
    // Positions count the characters as the user typed them, before any widening.
    const std::size_t index = characters[i].place;
    const std::size_t typed =
        widened != nullptr && index < widened->typedPosition.size() ? widened->typedPosition[index] : index;
    // A character that shows nothing is named, as "space U+0020"; any other is itself, a
    // control character never written raw to the terminal.
    const auto invisible = NameOfInvisible(named() ? Cp932ToUtf8(characters[i].text) : characters[i].text);
    warning += (warning.empty() ? "" : ", ") + (invisible ? invisible->english : QuoteControls(characters[i].text)) +
               " (character " + std::to_string(typed + 1) + ")";
  }
  if (more > 0) warning += ", and " + std::to_string(more) + " more";
  return warning.empty() ? warning : "warning: not in the font, left out of the art: " + warning;
}

ConversionOutcome Tool::Draw(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink) {
  try {
    return converter_.Draw(request, layout, sink);
  } catch (const GlyphLoadError&) {
    throw;  // the caller's: a line may fail alone
  } catch (const FontFileError& error) {
    Report(EnginePathToStream(FileErrorForUser(error), encoding()));
    throw RunStopped{kExitFontFile};
  } catch (const FontFormatError& error) {
    Report(EnginePathToStream(FontFormatErrorForUser(error), encoding()));
    throw RunStopped{kExitFontFile};
  } catch (const std::bad_alloc&) {
    Report(kOutOfMemory);
    throw RunStopped{kExitOutOfMemory};
  }
}

void Tool::ConvertLine(const std::string& lineText, std::size_t lineNumber, bool numbered) {
  const std::string prefix = LinePrefix(lineNumber, numbered);
  WidenedText widened;
  if (options_.widen) widened = named() ? WidenHalfWidth(lineText) : WidenHalfWidthUtf8(lineText);
  const std::string& text = options_.widen ? widened.text : lineText;
  ConversionOutcome outcome;
  bool wrote = false;
  try {
    // The blocks come from one reading of the fonts, and the art streams out only once every
    // block is known to be drawable: a line is drawn whole or not at all.
    StreamSink stream(terminal_, artWritten_ ? lineEnd_ : std::string());
    const TextForm form = named() ? TextForm::kShiftJisFullWidth : TextForm::kUtf8;
    ArtRequest request{text, foreground_, background_, form, source_.get()};
    if (!shades_.empty()) request.shades = &shades_;
    outcome = Draw(request, BlockLayout(), stream);
    wrote = stream.wrote();
  } catch (const GlyphLoadError& error) {
    // One glyph's data is broken, not the font: its line fails and the others are drawn.
    Report(prefix + EnginePathToStream(FontFormatErrorForUser(error), encoding()));
    status_ = kExitStatusMessage;
    return;
  }
  if (!outcome.artWritten()) {
    if (named() && outcome.refusal == Refusal::kNotInFont) CheckNamedFontIsBdf();
    const std::optional<std::string> fault = EncodingFault(lineText);
    Report(prefix + (fault ? *fault : StatusText(outcome.refusal)));
    status_ = kExitStatusMessage;
    return;
  }
  // Bytes that are not UTF-8 draw as what the font has for no character, if anything.
  if (!named()) {
    if (const auto invalid = InvalidUtf8Text(lineText)) Report(prefix + "warning: " + *invalid);
  }
  const std::string warning = LeftOutWarning(outcome.leftOutByLine, options_.widen ? &widened : nullptr);
  if (!warning.empty()) Report(prefix + ToStream(warning));
  // A line whose art is empty (trimmed to nothing) is no art to separate from the next.
  artWritten_ = artWritten_ || wrote || !options_.shape.trim;
}

void Tool::ConvertDocument() {
  // Every line first: a document has one head and one tail around all of them.
  std::vector<std::string> lines;
  if (!options_.texts.empty()) {
    for (const std::string& text : options_.texts) lines.push_back(EngineText(text, true));
  } else {
    LineInput input([this](char* buffer, std::size_t size) { return terminal_.ReadIn(buffer, size); },
                    LineRules::kText);
    std::string line;
    MemoryBudget budget;
    while (input.Next(line, budget)) lines.push_back(EngineText(line, false));
  }
  const bool numbered = lines.size() > 1 || options_.texts.empty();
  // The lines joined, each starting a block of its own at its first character as typed.
  std::string joined;
  std::vector<WidenedText> widened(lines.size());
  std::vector<std::size_t> lineOf;  // the line number of each line that is drawn
  ArtLayout layout = BlockLayout();
  std::size_t characters = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;  // an empty line draws nothing
    if (options_.widen) widened[i] = WidenHalfWidthUtf8(lines[i]);
    const std::string& text = options_.widen ? widened[i].text : lines[i];
    layout.limits.starts.push_back(characters);
    lineOf.push_back(i);
    for (std::size_t at = 0; at < text.size(); ++characters) NextUtf8(text, at);
    joined += text;
  }
  if (lineOf.empty()) return;
  ConversionOutcome outcome;
  try {
    StreamSink stream(terminal_, std::string());
    ArtRequest request{joined, foreground_, background_, TextForm::kUtf8, source_.get()};
    if (!shades_.empty()) request.shades = &shades_;
    outcome = Draw(request, layout, stream);
  } catch (const GlyphLoadError& error) {
    // One document of every line: a glyph it cannot have leaves no art to draw.
    Report(EnginePathToStream(FontFormatErrorForUser(error), encoding()));
    throw RunStopped{kExitFontFile};
  }
  if (!outcome.artWritten()) {
    // Bytes that are not UTF-8 are the fault the user can mend, in the first line that has them.
    for (const std::size_t i : lineOf) {
      if (const auto invalid = InvalidUtf8Text(lines[i])) {
        Report(LinePrefix(i + 1, numbered) + *invalid);
        status_ = kExitStatusMessage;
        return;
      }
    }
    Report(StatusText(outcome.refusal));
    status_ = kExitStatusMessage;
    return;
  }
  // The left-out characters of each line, named as a line drawn alone names them.
  std::vector<std::vector<LeftOutCharacter>> byLine(lineOf.size());
  for (const LeftOutCharacter& character : outcome.leftOutByLine) {
    if (character.line < byLine.size()) byLine[character.line].push_back(character);
  }
  for (std::size_t k = 0; k < lineOf.size(); ++k) {
    if (const auto invalid = InvalidUtf8Text(lines[lineOf[k]])) {
      Report(LinePrefix(lineOf[k] + 1, numbered) + "warning: " + *invalid);
    }
    const std::string warning = LeftOutWarning(byLine[k], options_.widen ? &widened[lineOf[k]] : nullptr);
    if (!warning.empty()) Report(LinePrefix(lineOf[k] + 1, numbered) + ToStream(warning));
  }
}

std::string InStreamEncoding(const std::string& utf8, StreamEncoding encoding) {
  return encoding == StreamEncoding::kUtf8 ? utf8 : Utf8ToCp932(utf8);
}

int ListFonts(Terminal& terminal) {
  const std::vector<std::string> folders = FontSearchPath(ProcessSearchEnvironment());
  const std::vector<ListedFont> fonts = ListFontsOnPath(folders);
  const std::vector<InstalledFace> installed = ListInstalledFonts(FontNameLanguage());
  // The installed outline fonts come after the path's, as -f looks for them after the path.
  terminal.WriteOut(EnginePathToStream(
      FontListingText(fonts, kLineEnd) + InstalledFontListingText(installed, kLineEnd), terminal.encoding()));
  // An empty list on standard output reads as a fault; say why there is nothing, where a
  // person sees it and a script reading the list does not.
  if (fonts.empty() && installed.empty()) {
    terminal.WriteErr(kMessagePrefix +
                      EnginePathToStream("no fonts found; searched " + FolderList(folders) + kWhereFontsComeFrom,
                                         terminal.encoding()) +
                      kLineEnd);
  }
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
    problem = ChooseCells(options, terminal.encoding(), MessagesInJapanese(), cells);
  }
  if (problem.empty() && options.action == Action::kConvert && options.texts.empty() && !terminal.inputOpen()) {
    problem = "no TEXT given and standard input is closed";
  }
  if (!problem.empty()) {
    terminal.WriteErr(kMessagePrefix + HostToStream(problem, terminal.encoding()) + kLineEnd +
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
    terminal.WriteErr(kMessagePrefix + std::string(kOutOfMemory) + kLineEnd);
    return kExitOutOfMemory;
  } catch (const StreamError& error) {
    terminal.WriteErr(kMessagePrefix + std::string(error.what()) + kLineEnd);
    return kExitStream;
  }
}

}  // namespace tilemo::cli
