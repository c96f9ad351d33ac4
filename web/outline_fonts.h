// Outline fonts (TrueType, OpenType and their collections) as the page's core opens them. The
// core is built twice from the same sources: with outline_fonts.cpp, through FreeType and
// HarfBuzz, the core for every font; with no_outline_fonts.cpp, without them, the far smaller
// core the page loads first, which draws bitmap fonts alone and sends outline fonts on to the
// other (web/CMakeLists.txt).
#pragma once

#include <memory>
#include <string>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "fonts/coded_font.h"

namespace tilemo::web {

/// Whether this build of the core opens outline fonts.
bool OpensOutlineFonts();

/// Opens the first face of the outline font, as a request would, and lets it go: throws
/// FontFormatError, with the reason, for a font whose face cannot be opened.
void CheckOutlineFont(SeekableSource& source, const std::string& name, MemoryBudget& budget);

/// The first face of the outline font, drawn `size` pixels tall, in grey when `shaded`.
std::unique_ptr<CodedFont> OutlineFontToDraw(FontInput input, int size, bool shaded);

}  // namespace tilemo::web
