// The bitmap core's side of outline fonts: it links neither FreeType nor HarfBuzz, and never
// keeps an outline font (HoldFont marks one as wanting the other core), so that the two calls
// below are never reached; were one reached, the font would be refused, not drawn wrongly.
#include "outline_fonts.h"

#include "files/font_format_error.h"

namespace tilemo::web {

namespace {

constexpr char kNotInThisCore[] = "an outline font, which this core does not open";

}  // namespace

bool OpensOutlineFonts() { return false; }

void CheckOutlineFont(SeekableSource&, const std::string& name, MemoryBudget&) {
  throw FontFormatError(name, kNotInThisCore);
}

std::unique_ptr<CodedFont> OutlineFontToDraw(FontInput input, int, bool) {
  throw FontFormatError(input.path, kNotInThisCore);
}

}  // namespace tilemo::web
