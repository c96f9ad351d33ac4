#include "page_art.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "bilingual.h"
#include "writers/art_sink.h"
#include "core/conversion.h"
#include "files/byte_source.h"
#include "files/font_format_error.h"
#include "fonts/encoded_bitmap_font.h"
#include "missing_characters.h"
#include "outline_fonts.h"
#include "page_fields.h"
#include "request/status_messages.h"
#include "sources/by_encoding/source_by_encoding.h"
#include "text/cp932.h"
#include "text/drawn_characters.h"
#include "text/utf8.h"
#include "text/widen.h"

namespace tilemo::web {

namespace {

// The cells packed art is read with: any will do, since the pixels become packed characters.
constexpr char kPackedInk[] = "#";
constexpr char kPackedBlank[] = ".";

// A refusal in Japanese, as the Windows program words it, and in English.
std::string StatusInBothLanguages(Refusal refusal) {
  return Bilingual(Cp932ToUtf8(StatusMessage(refusal)), StatusInEnglish(refusal, TextForm::kUtf8));
}

void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

// The lines of the text as tilemo reads them from standard input: LF, CR LF and a lone CR each
// end a line; a last empty line (after a final line end) is not counted.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// A line of the text that has characters, and where they are.
struct TextLine {
  std::size_t number;                // 1-based, empty lines counted
  std::size_t first;                 // its first character's place among all lines' characters as typed
  std::size_t characters;            // as typed
  DrawnCharacters drawn;             // as the engine draws them: composed, no invisible ones
  std::vector<std::size_t> offsets;  // where each drawn character begins in drawn.utf8, and its end last
  std::vector<std::size_t> typed;    // widened: each character's place in the line as typed (ｶﾞ is one ガ)

  // The place as typed of the character at `place` in the text drawn (widened or not).
  std::size_t Typed(std::size_t place) const { return place < typed.size() ? typed[place] : place; }

  // The character the engine looked up for the one typed at `place` (U+FFFD for a malformed one):
  // the name of a character when the engine drew nothing at all and so listed none.
  std::string Named(std::size_t place) const {
    const std::size_t index = drawn.FirstDrawnFrom(place);
    std::size_t end = offsets[index];
    if (NextUtf8(drawn.utf8, end) == kNoCharacter) return "\xef\xbf\xbd";
    return drawn.utf8.substr(offsets[index], offsets[index + 1] - offsets[index]);
  }
};

TextLine ReadLine(std::size_t number, std::string_view text, std::size_t first, MemoryBudget& budget) {
  TextLine line{number, first, 0, CharactersToDraw(text, {}, budget), {}, {}};
  for (std::size_t pos = 0; pos < text.size(); ++line.characters) NextUtf8(text, pos);
  for (std::size_t pos = 0; pos < line.drawn.utf8.size();) {
    line.offsets.push_back(pos);
    NextUtf8(line.drawn.utf8, pos);
  }
  line.offsets.push_back(line.drawn.utf8.size());
  return line;
}

struct ArtTooLarge {};

// Keeps the art, and refuses art past the page's limit before any of it is made.
class PageSink : public ArtSink {
 public:
  void Expect(std::size_t totalBytes) override {
    // Past the memory budget is out of memory; within it but past the page's limit, too large.
    budget_.Claim(totalBytes);
    if (totalBytes > kMaxArtBytes) throw ArtTooLarge{};
    text.reserve(totalBytes);
  }

  void Write(std::string_view bytes) override { text.append(bytes); }

  std::string text;

 private:
  MemoryBudget budget_;
};

// The art in code page 932 with CR LF, as the Windows program writes it; empty when a cell has
// no code page 932 form. The art is nothing but cells and line ends.
std::string ArtInCp932(const std::string& art, const std::vector<std::string>& cells) {
  constexpr char kNoForm[] = "?";
  for (const std::string& cell : cells) {
    if (!Utf8ToCp932(cell, kNoForm).unconverted.empty()) return std::string();
  }
  const std::string bytes = Utf8ToCp932(art, kNoForm).bytes;
  std::string withCr;
  withCr.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    if (c == '\n') withCr += '\r';
    withCr += c;
  }
  return withCr;
}

// The one font a request draws from: an outline font's first face at the size, rendered in
// grey for shades; a bitmap font as it is.
std::unique_ptr<CodedFont> FontToDraw(const HeldFont& font, SeekableSource& bytes, int size, bool shaded) {
  if (font.outline) return OutlineFontToDraw(FontInput{&bytes, font.name}, size, shaded);
  return std::make_unique<EncodedBitmapFont>(FontInput{&bytes, font.name});
}

// The field whose value a refusal is about, by its id on the page; none for the others.
const char* FieldRefused(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNoText:
      return "text";
    case Refusal::kNoForeground:
    case Refusal::kForegroundOutsideForm:
      return "fg";
    case Refusal::kNoBackground:
    case Refusal::kBackgroundOutsideForm:
      return "bg";
    default:
      return "";
  }
}

// One converter for every request: what its writers made is kept for the next keystroke.
Converter& PageConverter() {
  static Converter converter;
  return converter;
}

}  // namespace

PageResult DrawPage(const PageControls& controls, const std::vector<const HeldFont*>& fonts) {
  PageResult result;
  // The fields first, as tilemo checks its command line before it reads a font.
  int size = 0;
  std::size_t wrap = 0;
  std::vector<std::string> shades;
  result.status = ReadPixelSize(controls.size, size);
  if (!result.status.empty()) result.invalidField = "size";
  if (result.status.empty()) {
    result.status = ReadWrap(controls.wrap, wrap);
    if (!result.status.empty()) result.invalidField = "width";
  }
  // A picture is of pixels: packing and the cells are not drawn with, as tilemo refuses them.
  const bool picture = controls.format == ArtFormat::kSvg || controls.format == ArtFormat::kPng;
  ArtShape shape = controls.shape;
  if (picture) shape.packing = Packing::kNone;
  // Packed art is drawn in its own characters: the cells and shades are not read.
  const bool packed = shape.packing != Packing::kNone;
  if (result.status.empty() && controls.shades && !packed) {
    result.status = ReadShades(*controls.shades, shades);
    if (!result.status.empty()) result.invalidField = "shades";
  }
  for (const HeldFont* font : fonts) {
    if (result.status.empty()) result.status = font->problem;
  }
  if (!result.status.empty()) return result;
  // With shades the two cells only stand for the blank and the ink, as with tilemo --shades.
  const bool ownCells = packed || picture;
  const std::string foreground(ownCells ? kPackedInk : shades.empty() ? controls.foreground : shades.back());
  const std::string background(ownCells ? kPackedBlank : shades.empty() ? controls.background : shades.front());
  // All lines are drawn as one request, each line starting a piece of its own: every piece is
  // laid out alone at the font's full height, so this is the art of the lines drawn one by one
  // (an empty line between two, none for a line with nothing drawable) from one reading of the
  // font instead of one per line.
  const std::vector<std::string_view> lines = Lines(controls.text);
  std::vector<TextLine> drawn;
  std::string joined;
  std::size_t characters = 0;
  MemoryBudget budget;  // the lines' characters as drawn, kept to name the missing ones
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;  // an empty line draws nothing
    // Widened line by line as tilemo -w widens each line, places still counted as typed.
    WidenedText widened;
    if (controls.widen) widened = WidenHalfWidthUtf8(std::string(lines[i]));
    const std::string_view text = controls.widen ? std::string_view(widened.text) : lines[i];
    drawn.push_back(ReadLine(i + 1, text, characters, budget));
    drawn.back().typed = std::move(widened.typedPosition);
    characters += drawn.back().characters;
    joined += text;
  }
  ArtLayout layout;
  layout.lineEnd = "\n";
  layout.pieceSeparator = "\n";
  layout.limits.characters = wrap;
  // Lines break between words as tilemo breaks them.
  layout.limits.breakAtSpaces = true;
  layout.shape = shape;
  layout.format = controls.format;
  layout.colors = controls.colors;
  for (const TextLine& line : drawn) layout.limits.starts.push_back(line.first);
  const bool numbered = lines.size() > 1;
  PageSink sink;
  try {
    std::vector<std::unique_ptr<MemorySource>> bytes;  // read by the fonts until the art is made
    std::optional<SourceByEncoding> source;
    if (!fonts.empty()) {
      std::vector<std::unique_ptr<CodedFont>> coded;
      for (const HeldFont* font : fonts) {
        bytes.push_back(std::make_unique<MemorySource>(std::string_view(font->bytes)));
        coded.push_back(FontToDraw(*font, *bytes.back(), size, !shades.empty()));
      }
      source.emplace(std::move(coded));
    }
    ArtRequest request{joined, foreground, background, TextForm::kUtf8, source ? &*source : nullptr};
    if (!shades.empty()) request.shades = &shades;
    // The text art's pixels go to the preview; a document is only saved.
    const bool text = controls.format == ArtFormat::kText;
    PreviewPixels pixels(shades.size());
    const ConversionOutcome outcome = PageConverter().Draw(request, layout, sink, text ? &pixels : nullptr);
    result.pixels = std::move(pixels.pixels);
    result.blocks = std::move(pixels.blocks);
    result.rows = outcome.size.textRows;
    result.columns = outcome.size.cellsAcross;
    if (!outcome.artWritten() && outcome.refusal != Refusal::kNotInFont) {
      result.status = StatusInBothLanguages(outcome.refusal);
      result.invalidField = FieldRefused(outcome.refusal);
      return result;
    }
    // The characters left out, by line and named as the core looked them up. A request with
    // nothing drawable at all has no such list: every character of its lines is named instead.
    std::vector<std::vector<const LeftOutCharacter*>> leftOut(drawn.size());
    for (const LeftOutCharacter& character : outcome.leftOutByLine) {
      if (character.line < leftOut.size()) leftOut[character.line].push_back(&character);
    }
    MissingCharacters missingCharacters;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      const TextLine& line = drawn[k];
      // A line of invisible characters only draws nothing and lacks nothing.
      if (line.drawn.count > 0 && (!outcome.artWritten() || leftOut[k].size() == line.drawn.count)) {
        const std::string status = StatusInBothLanguages(Refusal::kNotInFont);
        AddLine(result.status, numbered ? PlaceLabel(line.number, 0) + ": " + status : status);
      }
      if (outcome.artWritten()) {
        // Places in the line as drawn (widened, if asked), counted as typed.
        for (const LeftOutCharacter* character : leftOut[k]) {
          missingCharacters.Add(character->text, line.number, line.Typed(character->place) + 1);
        }
        result.missingCount += leftOut[k].size();
      } else {
        for (std::size_t index = 0; index < line.drawn.count; ++index) {
          const std::size_t place = line.drawn.TypedPlace(index);
          missingCharacters.Add(line.Named(place), line.number, line.Typed(place) + 1);
        }
        result.missingCount += line.drawn.count;
      }
    }
    result.missing = missingCharacters.Text();
  } catch (const ArtTooLarge&) {
    result = PageResult();
    result.status = Bilingual(
        "\xe7\xb5\xb5\xe3\x81\x8c\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x99\xe3\x81\x8e\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82",  // 絵が大きすぎます。
        "The art is too large for the page (more than " + std::to_string(kMaxArtBytes >> 20) +
            " MiB): use fewer characters, shorter cells or tilemo.");
    return result;
  } catch (const FontFormatError& error) {
    result = PageResult();
    result.status = Bilingual(
        "\xe3\x81\x93\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xaf\xe4\xbd\xbf\xe3\x81\x88\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // このフォントは使えません。
        std::string("The font cannot be used: ") + error.what() + ".");
    return result;
  }
  const std::vector<std::string> cells = shades.empty() ? std::vector<std::string>{foreground, background} : shades;
  result.pixelShape = ShapeOfPixels(cells, shape.packing);
  // Block elements and braille patterns have no code page 932 form, and a document is no text.
  if (!packed && controls.format == ArtFormat::kText) result.artCp932 = ArtInCp932(sink.text, cells);
  result.art = std::move(sink.text);
  return result;
}

}  // namespace tilemo::web
