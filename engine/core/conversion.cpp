#include "core/conversion.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/pieces.h"
#include "core/shaped_art.h"
#include "shapes/block_text.h"
#include "text/cp932.h"
#include "text/display_width.h"
#include "text/drawn_characters.h"
#include "text/shift_jis.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

ConversionOutcome Refused(Refusal refusal) {
  ConversionOutcome outcome;
  outcome.refusal = refusal;
  return outcome;
}

// nothingDrawn: the text has no character to draw (UTF-8 text of default-ignorable ones only).
Refusal CheckRequest(const ArtRequest& request, bool nothingDrawn) {
  if (request.text.empty() || nothingDrawn) return Refusal::kNoText;
  if (request.form == TextForm::kShiftJisFullWidth && !IsFullWidthText(request.text)) return Refusal::kNotFullWidth;
  // Each cell in turn, as the text: first whether it is there, then whether it came whole.
  if (request.foreground.empty()) return Refusal::kNoForeground;
  if (!request.foregroundWhole) return Refusal::kForegroundOutsideForm;
  if (request.background.empty()) return Refusal::kNoBackground;
  if (!request.backgroundWhole) return Refusal::kBackgroundOutsideForm;
  if (request.source == nullptr) return Refusal::kNoFont;
  return Refusal::kNone;
}

// The pieces to draw, or none when the line cannot be drawn. With countPixels a piece's
// columns are its pixels across, whatever the cells.
std::vector<CharacterRange> DrawnPieces(GlyphLine& line, const ArtRequest& request, const PieceLimits& limits,
                                        bool countPixels) {
  const std::size_t count = line.characters();
  ColumnCount columns;
  if (countPixels) {
    columns.ofText = [](std::string_view) -> std::size_t { return 1; };
  } else {
    columns.ofText = [&request, &limits](std::string_view text) -> std::size_t {
      return request.form == TextForm::kUtf8 ? DisplayColumns(text, limits.ambiguous)
                                             : DisplayColumns(Cp932ToUtf8(std::string(text)), limits.ambiguous);
    };
  }
  columns.ink = columns.ofText(request.foreground);
  columns.blank = columns.ofText(request.background);
  const std::vector<std::size_t> starts =
      PieceStarts(count, limits, [&](std::size_t i) { return line.RowColumns(i, columns); });
  std::vector<CharacterRange> pieces;
  for (std::size_t p = 0; p < starts.size(); ++p) {
    const CharacterRange piece{starts[p], (p + 1 < starts.size() ? starts[p + 1] : count) - starts[p]};
    if (line.FirstCharacterDecidesRows()) {
      if (piece.count == 0 || !line.HasGlyph(piece.first)) return {};
      pieces.push_back(piece);
      continue;
    }
    // A piece of which nothing can be drawn is left out.
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (line.HasGlyph(i)) {
        pieces.push_back(piece);
        break;
      }
    }
  }
  return pieces;
}

// The limits a shaped line breaks by: vertical art is never broken by columns, and packed art
// counts its characters, each some pixels across (the pieces are measured in pixels).
PieceLimits ShapedLimits(PieceLimits limits, const ArtShape& shape) {
  if (shape.vertical) {
    limits.columns = 0;
  } else if (shape.packing != Packing::kNone) {
    const std::size_t across = PackedCharacterWidth(shape.packing);
    limits.columns = limits.columns > SIZE_MAX / across ? SIZE_MAX : limits.columns * across;
  }
  return limits;
}

// The characters of the text a line was read from, for the shapes that depend on them.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> characters;
  for (std::size_t pos = 0; pos < utf8.size();) characters.push_back(NextUtf8(utf8, pos));
  return characters;
}

}  // namespace

ConversionOutcome DrawArt(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink) {
  MemoryBudget budget;  // what the reading and the layout keep; the sink answers for the art
  // UTF-8 text is drawn as composed characters without the invisible ones, nothing composed
  // across a forced start (the lines of one request); the places reported are as typed.
  std::optional<DrawnCharacters> drawn;
  if (request.form == TextForm::kUtf8 && !request.text.empty()) {
    drawn = CharactersToDraw(request.text, layout.limits.starts, budget);
  }
  const Refusal refusal = CheckRequest(request, drawn && drawn->count == 0);
  if (refusal != Refusal::kNone) return Refused(refusal);
  PieceLimits limits = layout.limits;
  if (drawn) {
    for (std::size_t& start : limits.starts) start = drawn->FirstDrawnFrom(start);
  }
  const std::unique_ptr<GlyphLine> line = request.source->Read(
      drawn ? std::string_view(drawn->utf8) : request.text, request.foreground, request.background, budget);
  const ArtShape& shape = layout.shape;
  if (shape.Any()) limits = ShapedLimits(limits, shape);
  const std::vector<CharacterRange> pieces =
      DrawnPieces(*line, request, limits, shape.packing != Packing::kNone && !shape.vertical);
  if (pieces.empty()) return Refused(Refusal::kNotInFont);

  ConversionOutcome outcome;
  for (std::size_t i = 0; i < line->characters(); ++i) {
    if (!line->HasGlyph(i)) outcome.leftOut.push_back(drawn ? drawn->TypedPlace(i) : i);
  }
  if (shape.Any()) {
    const std::vector<char32_t> characters =
        shape.vertical ? CodePoints(drawn ? drawn->utf8 : Cp932ToUtf8(std::string(request.text)))
                       : std::vector<char32_t>();
    const std::vector<std::string> blocks =
        ShapedBlockTexts(*line, characters, pieces, limits.starts, shape, layout.lineEnd, budget);
    std::size_t total = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) total += blocks[b].size() + (b > 0 ? layout.pieceSeparator.size() : 0);
    sink.Expect(total);
    SinkWriter out(sink);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (b > 0) out.Append(layout.pieceSeparator);
      out.Append(blocks[b]);
    }
    out.Flush();
    return outcome;
  }
  std::vector<std::unique_ptr<PieceArt>> arts = line->LayOut(pieces);
  // The size is known before anything is written, so a sink that keeps the art can claim it
  // at once, and an art too big for memory is refused before the first byte.
  std::size_t total = 0;
  for (std::size_t p = 0; p < arts.size(); ++p) {
    const std::size_t size = arts[p]->Bytes(layout.lineEnd) + (p > 0 ? layout.pieceSeparator.size() : 0);
    if (size > SIZE_MAX - total) throw std::bad_alloc();
    total += size;
  }
  sink.Expect(total);
  SinkWriter out(sink);
  for (std::size_t p = 0; p < arts.size(); ++p) {
    if (p > 0) out.Append(layout.pieceSeparator);
    arts[p]->Write(layout.lineEnd, out);
  }
  out.Flush();
  return outcome;
}

}  // namespace tilemo
