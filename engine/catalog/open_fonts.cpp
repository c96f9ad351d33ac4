/*
 * Turns each path into an open font in one pass: its bytes, from the file or from a copy in
 * memory, are probed for the format and handed to the matching reader. The readers are given plain
 * pointers to those bytes, which files_ and held_ own, so this object must outlive the fonts that
 * TakeFonts gives away.
 */
#include "catalog/open_fonts.h"

#include "base/memory_budget.h"
#include "fonts/encoded_bitmap_font.h"
#include "sources/outline/outline_face_info.h"

namespace tilemo {

OpenFonts::OpenFonts(const std::vector<std::string>& paths, const std::vector<long>& faces, int outlineSize,
                     OutlineRendering rendering) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    files_.push_back(std::make_unique<FontFile>(FilePath(path)));
    SeekableSource* bytes = files_.back().get();
    if (!bytes->CanSeek()) {
      MemoryBudget budget;
      held_.push_back(std::make_unique<StringByteSource>(ReadWholeFont(*bytes, path, budget)));
      bytes = held_.back().get();
    }
    if (IsOutlineFont(*bytes)) {
      anyOutline_ = true;
      auto font = std::make_unique<OutlineFont>(FontInput{bytes, path}, i < faces.size() ? faces[i] : 0, outlineSize,
                                                rendering);
      // A missing size costs only this font; any other exception ends the constructor.
      try {
        MemoryBudget budget;
        font->Open(budget);
        fonts_.push_back(std::move(font));
      } catch (const FontSizeError& error) {
        unsized_.push_back(error);
      }
    } else {
      fonts_.push_back(std::make_unique<EncodedBitmapFont>(FontInput{bytes, path}));
    }
  }
}

}  // namespace tilemo
