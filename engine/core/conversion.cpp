#include "core/conversion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/pieces.h"
#include "raster/joined_rows.h"
#include "raster/rasterize.h"
#include "shapes/trimmed_rows.h"
#include "shapes/vertical_rows.h"
#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "text/display_width.h"
#include "text/drawn_characters.h"
#include "text/shift_jis.h"
#include "text/utf8.h"
#include "writers/cell_writer.h"
#include "writers/joined_cell_writer.h"
#include "writers/packed_writer.h"
#include "writers/shade_writer.h"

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

// How a character's rows count in terminal columns once written.
class ColumnCounter {
 public:
  // With countPixels a pixel is a column, whatever the cells.
  ColumnCounter(const ArtRequest& request, AmbiguousWidth ambiguous, bool countPixels) {
    if (countPixels) {
      ink_ = blank_ = 1;
      return;
    }
    auto columnsOf = [&request, ambiguous](std::string_view text) -> std::size_t {
      return request.form == TextForm::kUtf8 ? DisplayColumns(text, ambiguous)
                                             : DisplayColumns(Cp932ToUtf8(std::string(text)), ambiguous);
    };
    ink_ = columnsOf(request.foreground);
    blank_ = columnsOf(request.background);
    if (request.shades != nullptr) {
      for (const std::string& shade : *request.shades) widestShade_ = std::max(widestShade_, columnsOf(shade));
      shaded_ = true;
    }
  }

  RowColumns Of(const std::vector<RowShare>& shares) const {
    if (!shaded_) return ShareColumns(shares, ink_, blank_);
    // Where glyphs overlap a pixel takes the larger shade, so a row's cells depend on the
    // neighbours: counted as the widest shade, a bound that keeps every row within a limit.
    RowColumns rows;
    for (const RowShare& share : shares) rows.push_back(share.pixels * widestShade_);
    return rows;
  }

 private:
  std::size_t ink_ = 0;
  std::size_t blank_ = 0;
  std::size_t widestShade_ = 0;
  bool shaded_ = false;
};

// The pieces to draw, or none when the line cannot be drawn.
std::vector<CharacterRange> DrawnPieces(GlyphLine& line, const PieceLimits& limits, const ColumnCounter& columns) {
  const std::size_t count = line.characters();
  const std::vector<std::size_t> starts =
      PieceStarts(count, limits, [&](std::size_t i) { return columns.Of(line.RowShares(i)); });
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

// The line's pieces grouped by the line of text they belong to: a forced start begins a group.
std::vector<std::vector<CharacterRange>> PiecesByLine(const std::vector<CharacterRange>& pieces,
                                                      const std::vector<std::size_t>& starts) {
  std::vector<std::vector<CharacterRange>> groups;
  std::size_t groupLine = 0;
  for (const CharacterRange& piece : pieces) {
    const std::size_t lineOf = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), piece.first) - starts.begin());
    if (groups.empty() || lineOf != groupLine) groups.emplace_back();
    groupLine = lineOf;
    groups.back().push_back(piece);
  }
  return groups;
}

// The pieces of one line set top to bottom, a column a piece.
std::unique_ptr<PixelRows> VerticalBlock(GlyphLine& line, const std::vector<char32_t>& characters,
                                         const std::vector<CharacterRange>& pieces, MemoryBudget& budget) {
  std::vector<std::vector<std::unique_ptr<PixelRows>>> columns;
  for (const CharacterRange& piece : pieces) {
    columns.emplace_back();
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (!line.HasGlyph(i)) continue;  // left out, as across
      std::unique_ptr<PixelRows> block = Rasterize(line.Place({i, 1}, budget), budget);
      if (i < characters.size() && TurnsInVerticalArt(characters[i])) {
        block = std::make_unique<TurnedRows>(std::move(block));
      }
      columns.back().push_back(std::move(block));
    }
  }
  return std::make_unique<VerticalRows>(std::move(columns));
}

// One block of the art, ready to be counted and written: pixel rows, or glyphs found by name
// written as their own cells.
struct Block {
  std::unique_ptr<PixelRows> rows;
  std::optional<JoinedPlacement> joined;
};

std::size_t CheckedAdd(std::size_t total, std::size_t more) {
  if (more > SIZE_MAX - total) throw std::bad_alloc();
  return total + more;
}

// Each left-out character by its line and its place there (lines begin at 0 and at each
// start), with its text: `indexes` are the characters' indexes in `text`, the line as read,
// ascending, and `leftOut` their places as typed.
std::vector<LeftOutCharacter> ByLine(const std::vector<std::size_t>& indexes, const std::vector<std::size_t>& leftOut,
                                     const std::vector<std::size_t>& starts, std::string_view text, bool utf8) {
  std::vector<std::size_t> lineStarts{0};
  for (const std::size_t start : starts) {
    if (start > lineStarts.back()) lineStarts.push_back(start);
  }
  std::vector<LeftOutCharacter> byLine;
  std::size_t next = 0;  // of indexes
  for (std::size_t pos = 0, index = 0; pos < text.size() && next < indexes.size(); ++index) {
    const std::size_t begin = pos;
    bool malformed = false;
    if (utf8) {
      malformed = NextUtf8(text, pos) == kNoCharacter;
    } else {
      pos += Cp932CharLength(text, pos);
    }
    if (index != indexes[next]) continue;
    const std::size_t place = leftOut[next];
    const std::size_t line =
        static_cast<std::size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), place) - lineStarts.begin()) - 1;
    byLine.push_back({line, place - lineStarts[line],
                      malformed ? std::string("\xef\xbf\xbd") : std::string(text.substr(begin, pos - begin))});
    ++next;
  }
  return byLine;
}

}  // namespace

ConversionOutcome DrawArt(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink) {
  Converter converter;
  return converter.Draw(request, layout, sink);
}

Converter::Converter() = default;
Converter::~Converter() = default;

ConversionOutcome Converter::Draw(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink) {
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
  const std::unique_ptr<GlyphLine> line =
      request.source->Read(drawn ? std::string_view(drawn->utf8) : request.text, budget);
  const ArtShape& shape = layout.shape;
  if (shape.Any()) limits = ShapedLimits(limits, shape);
  const ColumnCounter columns(request, limits.ambiguous, shape.packing != Packing::kNone && !shape.vertical);
  const std::vector<CharacterRange> pieces = DrawnPieces(*line, limits, columns);
  if (pieces.empty()) return Refused(Refusal::kNotInFont);

  ConversionOutcome outcome;
  std::vector<std::size_t> leftOutIndexes;
  for (std::size_t i = 0; i < line->characters(); ++i) {
    if (line->HasGlyph(i)) continue;
    leftOutIndexes.push_back(i);
    outcome.leftOut.push_back(drawn ? drawn->TypedPlace(i) : i);
  }
  outcome.leftOutByLine = ByLine(leftOutIndexes, outcome.leftOut, layout.limits.starts,
                                 drawn ? std::string_view(drawn->utf8) : request.text, drawn.has_value());

  // Every block is placed before anything is written, so the sink is told the art's exact size
  // first: a sink that keeps the art claims it at once, and an art too big for memory is
  // refused before the first byte.
  // The writer of the art's pixels; the cells' is kept for the next request in the same cells.
  std::unique_ptr<ArtWriter> own;
  if (shape.packing != Packing::kNone) {
    own = std::make_unique<PackedWriter>(shape.packing);
  } else if (request.shades != nullptr) {
    own = std::make_unique<ShadeWriter>(*request.shades);
  } else if (!cells_ || cells_->ink() != request.foreground || cells_->blank() != request.background) {
    cells_ = std::make_unique<CellWriter>(request.foreground, request.background);
  }
  ArtWriter* const writer = own ? own.get() : cells_.get();
  std::optional<JoinedCellWriter> joinedWriter;  // made for glyphs found by name only
  std::vector<Block> blocks;
  if (shape.vertical) {
    const std::vector<char32_t> characters =
        CodePoints(drawn ? drawn->utf8 : Cp932ToUtf8(std::string(request.text)));
    for (const std::vector<CharacterRange>& group : PiecesByLine(pieces, limits.starts)) {
      blocks.push_back({VerticalBlock(*line, characters, group, budget), std::nullopt});
    }
  } else {
    for (const CharacterRange& piece : pieces) {
      Placement placement = line->Place(piece, budget);
      if (!shape.Any() && std::holds_alternative<JoinedPlacement>(placement)) {
        // Glyphs found by name keep their own cutting of a row when written as cells.
        if (!joinedWriter) joinedWriter.emplace(request.foreground, request.background, budget);
        blocks.push_back({nullptr, std::get<JoinedPlacement>(std::move(placement))});
      } else {
        blocks.push_back({Rasterize(std::move(placement), budget), std::nullopt});
      }
    }
  }
  if (shape.trim) {
    for (Block& block : blocks) block.rows = Trimmed(std::move(block.rows), writer->InkThreshold());
  }

  std::vector<std::size_t> sizes;
  std::size_t total = 0;
  for (const Block& block : blocks) {
    const std::size_t size = block.joined ? joinedWriter->Bytes(*block.joined, layout.lineEnd)
                                          : writer->Bytes(*block.rows, layout.lineEnd);
    sizes.push_back(size);
    // A shaped block with no rows (one trimmed to nothing) is left out, separator and all.
    if (shape.Any() && size == 0) continue;
    total = CheckedAdd(total, CheckedAdd(size, outcome.size.blocks > 0 ? layout.pieceSeparator.size() : 0));
    ++outcome.size.blocks;
    if (block.joined) {
      outcome.size.textRows += joinedWriter->TextRows(*block.joined);
      const JoinedRows rows(*block.joined);
      outcome.size.pixelRows += rows.height();
      outcome.size.pixelsAcross = std::max(outcome.size.pixelsAcross, rows.width());
      outcome.size.cellsAcross = std::max(outcome.size.cellsAcross, rows.width());
    } else {
      outcome.size.textRows += writer->TextRows(*block.rows);
      outcome.size.pixelRows += block.rows->height();
      outcome.size.pixelsAcross = std::max(outcome.size.pixelsAcross, block.rows->width());
      outcome.size.cellsAcross = std::max(outcome.size.cellsAcross, writer->CellsAcross(*block.rows));
    }
  }
  sink.Expect(total);
  SinkWriter out(sink);
  bool first = true;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (shape.Any() && sizes[b] == 0) continue;
    if (!first) out.Append(layout.pieceSeparator);
    first = false;
    if (blocks[b].joined) {
      joinedWriter->Write(*blocks[b].joined, layout.lineEnd, out);
    } else {
      writer->Write(*blocks[b].rows, layout.lineEnd, out);
    }
  }
  out.Flush();
  return outcome;
}

}  // namespace tilemo
