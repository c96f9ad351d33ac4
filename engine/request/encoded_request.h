// A conversion request by encoding: any UTF-8 text drawn from fonts whose glyphs are found by
// their codes, with the same status messages as a request by glyph names.
#pragma once

#include <string>
#include <vector>

#include "base/memory_budget.h"
#include "layout/art_format.h"
#include "layout/art_sink.h"
#include "layout/encoded_art.h"
#include "request/convert_request.h"

namespace tilemo {

/// The inputs of one conversion by encoding; texts are UTF-8, cells any bytes.
struct EncodedRequest {
  std::string sourceText;  ///< the line to draw
  std::string foreground;  ///< cell for an inked pixel
  std::string background;  ///< cell for a blank pixel
};

/// Checks the request (a text, then both cells; the status messages are code page 932 as for a
/// request by glyph names), then draws it from the fonts, each character from the first font
/// that has it. A line of which no character can be drawn is refused with the message of a
/// character not in the font; others are left out and listed. Nothing is written unless the
/// whole line can be. Throws as DrawByEncodingFrom does.
ConversionOutcome RunEncodedConversion(const EncodedRequest& request, const std::vector<FontInput>& fonts,
                                       ArtSink& sink, const ArtFormat& format, MemoryBudget& budget);

}  // namespace tilemo
