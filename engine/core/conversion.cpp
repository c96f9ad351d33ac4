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
#include "text/utf8.h"
#include "shapes/scaled_rows.h"
#include "text/display_width.h"
#include "writers/ansi_writer.h"
#include "writers/cell_maker.h"
#include "writers/cell_writer.h"
#include "writers/html_writer.h"
#include "writers/png_writer.h"
#include "writers/svg_writer.h"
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

// Moves each glyph after the first `spacing` pixels further along (back, below 0), and the
// block's width with them.
void Spaced(MetricPlacement& placement, int spacing) {
  for (std::size_t k = 0; k < placement.glyphs.size(); ++k) {
    placement.glyphs[k].pen += static_cast<std::int64_t>(k) * spacing;
  }
  if (placement.glyphs.size() > 1) placement.pen += static_cast<std::int64_t>(placement.glyphs.size() - 1) * spacing;
}

// The cells of a text art in colour, as the plain writer of the same request draws them.
CellMaker MakerFor(const ArtRequest& request, const ArtShape& shape) {
  if (shape.packing != Packing::kNone) return CellMaker::Packed(shape.packing);
  if (request.shades != nullptr) return CellMaker::Shades(*request.shades);
  return CellMaker::TwoCells(request.foreground, request.background);
}

// The colours of the art: each typed character (by its place as typed) the next ink in turn.
InkPalette Palette(const ArtColors& colors, const GlyphLine& line, const std::optional<DrawnCharacters>& drawn) {
  constexpr std::size_t kRainbowHues = 12;
  InkPalette palette;
  palette.blank = colors.blank;
  if (colors.rainbow) {
    palette.inks.clear();
    for (std::size_t k = 0; k < kRainbowHues; ++k) palette.inks.push_back(RainbowColor(k, kRainbowHues));
  } else if (!colors.inks.empty()) {
    palette.inks = colors.inks;
  }
  palette.inkGiven = colors.rainbow || !colors.inks.empty();
  if (palette.inks.size() > 1) {
    palette.inkOf.resize(line.characters());
    for (std::size_t i = 0; i < palette.inkOf.size(); ++i) {
      const std::size_t typed = drawn ? drawn->TypedPlace(i) : i;
      palette.inkOf[i] = static_cast<std::uint16_t>(typed % palette.inks.size());
    }
  }
  return palette;
}

// Each block moved right within the art's width (or `layout.alignWidth`): in pixels for a
// picture, in terminal columns of the written cells otherwise.
void AlignBlocks(std::vector<Block>& blocks, const ArtLayout& layout, const ArtWriter& writer,
                 const ColumnCounter& columns, bool picture) {
  // A block's width in the unit it is aligned in, and the pixels of one cell across.
  const std::size_t cellColumns = picture ? 1 : columns.CellColumns();
  const std::size_t cellPixels =
      picture || layout.shape.packing == Packing::kNone ? 1 : PackedCharacterWidth(layout.shape.packing);
  auto widthOf = [&](const PixelRows& rows) { return picture ? rows.width() : writer.CellsAcross(rows) * cellColumns; };
  std::size_t target = layout.alignWidth;
  if (target == 0) {
    for (const Block& block : blocks) target = std::max(target, widthOf(*block.rows));
  }
  for (Block& block : blocks) {
    const std::size_t width = widthOf(*block.rows);
    if (width >= target) continue;
    const std::size_t room = target - width;
    const std::size_t pad = (layout.align == Align::kCenter ? room / 2 : room) / cellColumns * cellPixels;
    const std::size_t blockWidth = block.rows->width();
    block.rows = std::make_unique<PaddedRows>(std::move(block.rows), pad, pad + blockWidth);
  }
}

// The art as one document: a web page or a picture.
void WriteDocument(const ArtRequest& request, const ArtLayout& layout, const std::vector<Block>& blocks,
                   InkPalette palette, ArtSink& sink) {
  ArtDocument document;
  // The text as typed, its lines (each forced start begins one) a space apart.
  const std::string typed = request.form == TextForm::kUtf8 ? std::string(request.text) : Cp932ToUtf8(std::string(request.text));
  std::size_t place = 0;
  auto start = layout.limits.starts.begin();
  for (std::size_t at = 0; at < typed.size(); ++place) {
    while (start != layout.limits.starts.end() && *start < place) ++start;
    if (place > 0 && start != layout.limits.starts.end() && *start == place) document.title += ' ';
    const std::size_t begin = at;
    NextUtf8(typed, at);
    document.title.append(typed, begin, at - begin);
  }
  document.lang = layout.lang;
  document.scale = layout.scale;
  // Only grey art has levels between blank and ink: fonts are rendered in grey for shades.
  document.twoLevels = request.shades == nullptr;
  document.palette = std::move(palette);
  std::vector<std::unique_ptr<PixelRows>> joined;  // glyphs found by name, as pixel rows
  std::vector<const PixelRows*> rows;
  for (const Block& block : blocks) {
    if (block.joined) {
      joined.push_back(std::make_unique<JoinedRows>(*block.joined));
      rows.push_back(joined.back().get());
    } else {
      rows.push_back(block.rows.get());
    }
  }
  std::unique_ptr<DocumentWriter> writer;
  switch (layout.format) {
    case ArtFormat::kHtml: {
      std::size_t widest = 0;
      const CellMaker cells = MakerFor(request, layout.shape);
      for (const std::string& cell : cells.AllCellTexts()) {
        const std::size_t columns = request.form == TextForm::kUtf8 ? DisplayColumns(cell, AmbiguousWidth::kWide)
                                                                    : DisplayColumns(Cp932ToUtf8(cell), AmbiguousWidth::kWide);
        widest = std::max(widest, columns);
      }
      writer = std::make_unique<HtmlWriter>(cells, std::max<std::size_t>(widest, 1) * layout.scale);
      break;
    }
    case ArtFormat::kSvg:
      writer = std::make_unique<SvgWriter>();
      break;
    case ArtFormat::kPng:
      writer = std::make_unique<PngWriter>();
      break;
    case ArtFormat::kText:
    case ArtFormat::kAnsi:
      return;  // written a block at a time, never as one document
  }
  if (const std::optional<std::size_t> bytes = writer->Bytes(document, rows)) sink.Expect(*bytes);
  SinkWriter out(sink);
  writer->Write(document, rows, out);
  out.Flush();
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
  // The line's characters, for breaking between words and for the shapes that turn some.
  const std::vector<char32_t> characters =
      limits.breakAtSpaces || shape.vertical ? CodePoints(drawn ? drawn->utf8 : Cp932ToUtf8(std::string(request.text)))
                                             : std::vector<char32_t>();
  const std::vector<CharacterRange> pieces = DrawnPieces(*line, limits, columns, characters);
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

  const bool text = layout.format == ArtFormat::kText || layout.format == ArtFormat::kAnsi;
  const bool picture = layout.format == ArtFormat::kSvg || layout.format == ArtFormat::kPng;
  // The writer of the art's cells; the two cells' is kept for the next request in the same cells.
  std::unique_ptr<ArtWriter> own;
  if (shape.packing != Packing::kNone) {
    own = std::make_unique<PackedWriter>(shape.packing);
  } else if (request.shades != nullptr) {
    own = std::make_unique<ShadeWriter>(*request.shades);
  } else if (!cells_ || cells_->ink() != request.foreground || cells_->blank() != request.background) {
    cells_ = std::make_unique<CellWriter>(request.foreground, request.background);
  }
  ArtWriter* writer = own ? own.get() : cells_.get();
  std::optional<JoinedCellWriter> joinedWriter;  // made for glyphs found by name only

  // Every block is placed before anything is written, so the sink is told the art's exact size
  // first: a sink that keeps the art claims it at once, and an art too big for memory is
  // refused before the first byte.
  std::vector<Block> blocks;
  if (shape.vertical) {
    // The fonts' own vertical forms of the line's characters, where the text is Unicode.
    std::unique_ptr<GlyphLine> forms;
    if (drawn) forms = request.source->ReadVerticalForms(drawn->utf8, budget);
    for (const std::vector<CharacterRange>& group : PiecesByLine(pieces, limits.starts)) {
      blocks.push_back({VerticalBlock(*line, forms.get(), characters, group, budget), std::nullopt});
    }
  } else {
    for (const CharacterRange& piece : pieces) {
      Placement placement = line->Place(piece, budget);
      if (auto* metric = std::get_if<MetricPlacement>(&placement); metric != nullptr && layout.spacing != 0) {
        Spaced(*metric, layout.spacing);
      }
      if (layout.format == ArtFormat::kText && !shape.Any() && layout.scale == 1 && layout.align == Align::kLeft &&
          std::holds_alternative<JoinedPlacement>(placement)) {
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
  // A shaped block with no rows (one trimmed to nothing) is left out, separator and all.
  if (shape.trim) {
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [](const Block& block) { return block.rows && block.rows->height() == 0; }),
                 blocks.end());
  }
  if (text && layout.scale > 1) {
    for (Block& block : blocks) block.rows = std::make_unique<ScaledRows>(std::move(block.rows), layout.scale);
  }
  if (layout.align != Align::kLeft) AlignBlocks(blocks, layout, *writer, columns, picture);

  // The writer of a text art in colour, or of a document.
  InkPalette palette;
  if (layout.format != ArtFormat::kText) palette = Palette(layout.colors, *line, drawn);
  std::unique_ptr<ArtWriter> ansi;
  if (layout.format == ArtFormat::kAnsi) {
    ansi = std::make_unique<AnsiWriter>(MakerFor(request, shape), writer->InkThreshold(), palette,
                                        layout.colors.trueColor);
    writer = ansi.get();
  }
  for (const Block& block : blocks) {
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
  if (text) {
    std::size_t total = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const std::size_t size = blocks[b].joined ? joinedWriter->Bytes(*blocks[b].joined, layout.lineEnd)
                                                : writer->Bytes(*blocks[b].rows, layout.lineEnd);
      total = CheckedAdd(total, CheckedAdd(size, b > 0 ? layout.pieceSeparator.size() : 0));
    }
    sink.Expect(total);
    SinkWriter out(sink);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (b > 0) out.Append(layout.pieceSeparator);
      if (blocks[b].joined) {
        joinedWriter->Write(*blocks[b].joined, layout.lineEnd, out);
      } else {
        writer->Write(*blocks[b].rows, layout.lineEnd, out);
      }
    }
    out.Flush();
  } else {
    WriteDocument(request, layout, blocks, std::move(palette), sink);
  }
  if (pixels != nullptr) {
    auto typedPlace = [&drawn](std::uint32_t i) {
      return drawn ? static_cast<std::uint32_t>(drawn->TypedPlace(i)) : i;
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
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
