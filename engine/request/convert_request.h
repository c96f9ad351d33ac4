// The Windows program's conversion request: a code page 932 text of full-width characters
// drawn from a BDF font whose glyphs are named by their JIS codes, its checks in their fixed
// order, its art with CR LF line ends.
#pragma once

#include <optional>
#include <string>

#include "core/art_layout.h"
#include "writers/art_sink.h"
#include "core/conversion.h"
#include "files/font_file_path.h"

namespace tilemo {

/// The inputs of one conversion; all texts are code page 932 bytes.
struct ConvertRequest {
  std::string sourceText;             ///< the text to draw, as typed (Shift-JIS)
  std::string foreground;             ///< cell for an inked pixel, any length
  std::string background;             ///< cell for a blank pixel, any length
  std::optional<FilePath> fontPath;   ///< the font, opened as given; none when no font is selected
  bool foregroundWhole = true;        ///< false: the ink cell as typed has a character code page 932 lacks
  bool backgroundWhole = true;        ///< false: the same for the blank cell
};

/// Checks the request in the fixed order (text, full-width, ink cell present and whole, blank
/// cell present and whole, font); the first failing check is the refusal (StatusMessage words
/// it) and nothing is written.
/// Otherwise draws the art into sink in one piece, each line ending in CR LF; a first
/// character the font lacks refuses the request. Throws FontFileError when the font cannot be
/// opened or read and std::bad_alloc when memory runs out, in both cases before anything is
/// written; what the sink throws passes through.
ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink);

}  // namespace tilemo
