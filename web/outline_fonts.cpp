/*
 * Hands checking and drawing to the outline sources, both with face 0, so the face checked is the
 * face drawn.
 */
#include "outline_fonts.h"

#include "sources/outline/outline_face_info.h"
#include "sources/outline/outline_font.h"

namespace tilemo::web {

bool OpensOutlineFonts() { return true; }

void CheckOutlineFont(SeekableSource& source, const std::string& name, MemoryBudget& budget) {
  ReadOutlineFaceInfo(source, name, 0, budget);
}

std::unique_ptr<CodedFont> OutlineFontToDraw(FontInput input, int size, bool shaded) {
  // Without shades a pixel is only ink or blank, hence monochrome.
  return std::make_unique<OutlineFont>(input, 0, size, shaded ? OutlineRendering::kGrey : OutlineRendering::kMonochrome);
}

}  // namespace tilemo::web
