// Joins the drawn rows of the glyphs side by side into lines of art and writes them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/art_sink.h"

namespace tilemo {

/// Writes the art of a text to the sink. glyphRows[g] holds glyph g's drawn rows, each ending
/// in CR LF (empty for a glyph the font lacks); glyphOfCharacter gives each character's glyph.
/// There is one art line for each row of the first character's glyph; a later glyph's row
/// count beyond it is dropped, below it the character adds nothing to the remaining lines.
/// A glyph's rows are cut into lines at each CR or LF (cells may hold either byte), and a
/// character without rows adds nothing. Each art line ends in lineEnd. The sink is told the
/// exact size first; a size beyond memory is std::bad_alloc.
void WriteTextArt(const std::vector<std::string>& glyphRows,
                  const std::vector<std::uint32_t>& glyphOfCharacter, std::string_view lineEnd,
                  ArtSink& sink);

}  // namespace tilemo
