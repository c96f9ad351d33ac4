// A conversion request by glyph names: its checks in their fixed order, its status messages,
// and the render they lead to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_file_path.h"
#include "layout/art_sink.h"
#include "layout/text_art_renderer.h"

namespace tilemo {

/// The font a request draws from: a path, or none when no font is selected.
struct FontSource {
  std::optional<FilePath> path;  ///< the file's name as the system spells it, opened as given

  /// A font list entry, opened as folderPrefix followed by the entry; none: nothing selected.
  static FontSource ListEntry(const std::optional<FilePath>& entry, const std::string& folderPrefix);
  /// A font anywhere, by its own path.
  static FontSource File(FilePath path) { return FontSource{std::move(path)}; }
};

/// The inputs of one conversion; all texts are code page 932 bytes.
struct ConvertRequest {
  std::string sourceText;  ///< the text to draw, as typed (Shift-JIS)
  std::string foreground;  ///< cell for an inked pixel, any length
  std::string background;  ///< cell for a blank pixel, any length
  FontSource font;         ///< where the glyphs come from
};

/// What a request came to.
struct ConversionOutcome {
  bool artWritten = false;           ///< the art went to the sink, whole
  std::string status;                ///< when no art was written: the status message to show
  std::vector<std::size_t> leftOut;  ///< characters (0-based) without a bitmap, left out of the art
};

/// Checks the request in the fixed order; the first failing check decides the status message
/// and nothing is written. Otherwise renders the art into sink, laid out as format says; with
/// pieces, a piece whose first character is not in the font refuses the whole request.
/// Throws FontFileError when the font cannot be opened or read and std::bad_alloc when memory
/// runs out, in both cases before anything is written; what the sink throws passes through.
ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink, const ArtFormat& format);

/// RunConversion with the art in one piece, each line ending in lineEnd.
ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink,
                                std::string_view lineEnd = "\r\n");

}  // namespace tilemo
