// Outline fonts (TrueType, OpenType and their collections) drawn through FreeType at one pixel
// size: each character's glyph from the font's Unicode character map, rendered to a bitmap and
// placed by its metrics as a BDF glyph is.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "files/font_format_error.h"
#include "fonts/bitmap_glyphs.h"
#include "fonts/coded_font.h"

namespace tilemo {

class FreeTypeFace;
class VerticalAlternates;

/// The pixel sizes an outline font is drawn at.
inline constexpr int kLeastOutlinePixelSize = 1;
inline constexpr int kMostOutlinePixelSize = 1000;

/// An outline font that cannot be drawn at the size asked because its face is bitmaps alone
/// (a colour emoji font): it has the sizes of its strikes and no other.
class FontSizeError : public FontFormatError {
 public:
  FontSizeError(std::string path, std::string reason, std::vector<int> sizes)
      : FontFormatError(std::move(path), std::move(reason)), sizes_(std::move(sizes)) {}
  /// The pixel sizes the face has, ascending.
  const std::vector<int>& sizes() const { return sizes_; }

 private:
  std::vector<int> sizes_;
};

/// A glyph of a font that can be read otherwise which FreeType cannot load or render: its
/// character fails, not the font.
class GlyphLoadError : public FontFormatError {
 public:
  using FontFormatError::FontFormatError;
};

/// How glyphs are rendered.
enum class OutlineRendering {
  kMonochrome,  ///< 1-bit bitmaps (FT_LOAD_TARGET_MONO), the font's embedded bitmaps where it has them
  kGrey,        ///< 8-bit coverage (FT_LOAD_TARGET_NORMAL)
};

/// One face of an outline font. Each glyph is rendered once, however many characters and lines
/// use it; the face stays open for the lines after. The input's bytes are the caller's and must
/// outlive the font; a source that cannot seek (a pipe) is read into memory whole first.
class OutlineFont : public CodedFont {
 public:
  /// Face `faceIndex` of the font (0 for a font that is no collection), drawn `pixelSize`
  /// pixels tall (kLeastOutlinePixelSize to kMostOutlinePixelSize). Nothing is read until the
  /// first Load.
  OutlineFont(FontInput input, long faceIndex, int pixelSize, OutlineRendering rendering);
  ~OutlineFont() override;

  /// Opens the face and sets its size, FT_Set_Pixel_Sizes(face, 0, size), unless that was done
  /// before. Throws FontSizeError for a face of bitmaps alone that has no strike of the size,
  /// FontFormatError with FreeType's text for a font it cannot read, FontFileError when the
  /// file fails, std::bad_alloc past the budget (FreeType's own allocations claimed from it).
  void Open(MemoryBudget& budget);
  /// Opens the face the first time, then renders the glyphs of the characters not rendered
  /// before; glyph index 0 is none. Throws what Open throws, and GlyphLoadError with
  /// FreeType's text for a glyph it cannot load or render (the glyphs before it are kept).
  void Load(const std::vector<char32_t>& characters, MemoryBudget& budget) override;
  /// The glyph of a loaded character: BBX width and height the bitmap's, x its left bearing,
  /// y its top less its rows, DWIDTH the advance rounded to whole pixels.
  const BitmapGlyph* Find(char32_t character) const override;
  /// Renders the glyphs the face's `vert` and `vrt2` features put in place of the characters'
  /// in vertical text. Throws what Load throws.
  void LoadVertical(const std::vector<char32_t>& characters, MemoryBudget& budget) override;
  /// A character's vertical alternate; nullptr when the face has none.
  const BitmapGlyph* FindVertical(char32_t character) const override;
  /// The size's ascender, in whole pixels.
  int ascent() const override { return ascent_; }
  /// The size's descender below the baseline, in whole pixels.
  int descent() const override { return descent_; }

 private:
  BitmapGlyph Render(char32_t character, unsigned glyphIndex, MemoryBudget& budget);
  /// The glyph at `index` rendered unless it was before, with the face's allocations claimed
  /// from the budget; a glyph that fails is the character's failure, GlyphLoadError.
  void RenderOnce(char32_t character, unsigned index, MemoryBudget& budget);

  FontInput input_;
  long faceIndex_;
  int pixelSize_;
  OutlineRendering rendering_;
  std::string held_;                    // the bytes of a file that cannot seek (a pipe)
  std::optional<MemorySource> memory_;  // over held_
  MemoryBudget kept_;                   // held_
  std::unique_ptr<FreeTypeFace> face_;  // once opened
  int ascent_ = 0;
  int descent_ = 0;
  std::map<char32_t, unsigned> indexOf_;   // every character asked for: its glyph index, 0 for none
  std::map<unsigned, BitmapGlyph> glyphs_;  // by glyph index: each rendered once
  std::unique_ptr<VerticalAlternates> vertical_;  // once asked for
  std::map<char32_t, unsigned> verticalIndexOf_;  // every character asked for: its alternate, 0 for none
};

}  // namespace tilemo
