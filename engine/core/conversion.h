// One conversion of a line of text into art, whatever the glyphs' source: the request's checks
// in their fixed order, the pieces, and the art written to a sink.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/art_layout.h"
#include "glyphs/glyph_source.h"
#include "writers/art_sink.h"
#include "writers/pixel_row_sink.h"

namespace tilemo {

/// What a request's text is, and so which checks it gets.
enum class TextForm {
  kUtf8,               ///< any UTF-8 text, drawn with UTF-8 cells as CharactersToDraw gives it
  kShiftJisFullWidth,  ///< code page 932 text of full-width characters only, with code page 932 cells
};

/// Why a request drew nothing; whoever shows it words it.
enum class Refusal {
  kNone,          ///< nothing refused: the art was written
  kNoText,        ///< no text to draw
  kNotFullWidth,  ///< the text must be full-width characters
  kNoForeground,  ///< no cell for an inked pixel
  kNoBackground,  ///< no cell for a blank pixel
  kForegroundOutsideForm,  ///< the cell for an inked pixel has a character the text's form cannot hold
  kBackgroundOutsideForm,  ///< the cell for a blank pixel has a character the text's form cannot hold
  kNoFont,        ///< no font to draw from
  kNotInFont,     ///< no piece can be drawn: its characters are not in the font
};

/// The inputs of one conversion.
struct ArtRequest {
  std::string_view text;        ///< the line to draw
  std::string_view foreground;  ///< cell for an inked pixel, any length
  std::string_view background;  ///< cell for a blank pixel, any length
  TextForm form = TextForm::kUtf8;
  GlyphSource* source = nullptr;  ///< none: no font chosen
  /// False when the front end lost a character of the cell turning it into the text's form
  /// (code page 932 has no emoji): such a cell would draw as '?'.
  bool foregroundWhole = true;
  bool backgroundWhole = true;  ///< the same for the blank cell
  /// Grey art: every pixel drawn as one of these cells (at least two, blank first) by its
  /// coverage; foreground and background then stand for the ink and the blank. None: two cells.
  const std::vector<std::string>* shades = nullptr;
};

/// How large the written art is.
struct ArtSize {
  std::size_t blocks = 0;        ///< blocks written, one below the other
  std::size_t textRows = 0;      ///< rows of text of all blocks, without the separators between them
  std::size_t cellsAcross = 0;   ///< cells (or packed characters) across the widest block
  std::size_t pixelRows = 0;     ///< pixel rows of all blocks
  std::size_t pixelsAcross = 0;  ///< pixels across the widest block
};

/// A character left out of the art: no font has its glyph.
struct LeftOutCharacter {
  std::size_t line;   ///< which of the request's lines (0-based; each forced start begins one)
  std::size_t place;  ///< its place (0-based) in that line as typed
  /// The character as it was looked up, in the text's form: UTF-8 composed (か and U+3099 as
  /// が), a malformed sequence as U+FFFD; code page 932 as typed.
  std::string text;
};

/// What a request came to.
struct ConversionOutcome {
  Refusal refusal = Refusal::kNone;
  /// Characters without a glyph, left out of the art: their places (0-based) in the text as
  /// typed, a composed character at the place of its first part.
  std::vector<std::size_t> leftOut;
  /// The same characters, each by its line and its place in that line.
  std::vector<LeftOutCharacter> leftOutByLine;
  ArtSize size;  ///< what was written

  /// The art went to the sink, whole.
  bool artWritten() const { return refusal == Refusal::kNone; }
};

/// Checks the request in the fixed order (text, full-width form, ink cell present and whole,
/// blank cell present and whole, font);
/// the first failing check is the refusal and nothing is written. UTF-8 text is drawn as
/// composed characters without the default-ignorable ones; text of none but those is no text.
/// Otherwise reads the glyphs, breaks the line into pieces and writes their art, the sink told
/// the exact total size once before the first byte. Every piece is checked before anything is
/// written: a line is drawn whole or not at all. Each piece's placed glyphs become pixel rows,
/// shaped as the layout asks (vertical pieces of one line the columns of one block, each
/// character alone and the long vowel mark and the wave dashes turned; trimmed; a block trimmed
/// to nothing left out), then written by one writer: packed characters, shades, or the two
/// cells. Throws what the source throws; what the sink throws passes through.
ConversionOutcome DrawArt(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink);

class CellWriter;

/// Draws requests one after another as DrawArt draws each, keeping what its writers made (the
/// cells of each byte of ink) for the next request drawn in the same cells: a run of many short
/// lines pays for them once.
class Converter {
 public:
  Converter();
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  /// DrawArt of the request. With `pixels`, the pixel rows of every block written go there
  /// too, after the text: the same blocks, shaped as asked, before they became characters.
  ConversionOutcome Draw(const ArtRequest& request, const ArtLayout& layout, ArtSink& sink,
                         PixelRowSink* pixels = nullptr);

 private:
  std::unique_ptr<CellWriter> cells_;  // the last two cells drawn in
};

}  // namespace tilemo
