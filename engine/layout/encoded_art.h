// Text art from fonts whose glyphs are found by their encoding: each character from the first
// font that has it, all of them on one baseline.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "fonts/byte_source.h"
#include "layout/art_format.h"
#include "layout/art_sink.h"

namespace tilemo {

/// A font a line may draw from: its bytes, and the name its errors give.
struct FontInput {
  SeekableSource* file;
  std::string path;
};

/// What drawing one line came to.
struct EncodedArtOutcome {
  bool artWritten = false;            ///< false: no character has a glyph, and nothing was written
  std::vector<std::size_t> leftOut;   ///< characters (0-based) no font has, left out of the art
};

/// Draws one line of UTF-8 text to the sink, a row at a time, each row ending in the format's
/// line end. The fonts are tried in order for each character; the line is as tall as the
/// tallest ascent and descent among them. With pieces, each piece is laid out alone from its
/// own left edge, all of them as tall as the line, the pieceSeparator between two; a piece of
/// which no character has a glyph draws nothing. Every font is read before the first byte is
/// written. Throws FontFormatError for a font that is malformed or of a character set not read
/// here, FontFileError when a font cannot be read, std::bad_alloc past the budget.
EncodedArtOutcome DrawByEncodingFrom(std::string_view utf8Line, const std::vector<FontInput>& fonts,
                                     std::string_view foreground, std::string_view background,
                                     const ArtFormat& format, ArtSink& sink, MemoryBudget& budget);

/// The same as one piece, each row ending in lineEnd.
EncodedArtOutcome DrawByEncodingFrom(std::string_view utf8Line, const std::vector<FontInput>& fonts,
                                     std::string_view foreground, std::string_view background,
                                     std::string_view lineEnd, ArtSink& sink, MemoryBudget& budget);

/// The same with the fonts opened from their paths, with a budget of its own.
EncodedArtOutcome DrawByEncoding(std::string_view utf8Line, const std::vector<std::string>& fontPaths,
                                 std::string_view foreground, std::string_view background,
                                 const ArtFormat& format, ArtSink& sink);
EncodedArtOutcome DrawByEncoding(std::string_view utf8Line, const std::vector<std::string>& fontPaths,
                                 std::string_view foreground, std::string_view background,
                                 std::string_view lineEnd, ArtSink& sink);

}  // namespace tilemo
