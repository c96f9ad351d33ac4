#include "core/conversion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/left_out.h"
#include "core/line_pieces.h"
#include "core/pieces.h"
#include "core/vertical_block.h"
#include "raster/joined_rows.h"
#include "raster/rasterize.h"
#include "shapes/trimmed_rows.h"
#include "text/cp932.h"
#include "text/drawn_characters.h"
#include "text/shift_jis.h"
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

}  // namespace

ConversionOutcome DrawArt(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink) {
  Converter converter;
  return converter.Draw(request, layout, sink);
}

Converter::Converter() = default;
Converter::~Converter() = default;

ConversionOutcome Converter::Draw(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink,
                                  PixelRowSink* pixels) {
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
  if (pixels != nullptr) {
    auto typedPlace = [&drawn](std::uint32_t i) {
      return drawn ? static_cast<std::uint32_t>(drawn->TypedPlace(i)) : i;
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (shape.Any() && sizes[b] == 0) continue;
      if (blocks[b].joined) {
        SendPixelRows(JoinedRows(*blocks[b].joined), *pixels, typedPlace);
      } else {
        SendPixelRows(*blocks[b].rows, *pixels, typedPlace);
      }
    }
  }
  return outcome;
}

}  // namespace tilemo
