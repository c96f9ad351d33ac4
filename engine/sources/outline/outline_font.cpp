#include "sources/outline/outline_font.h"

#include <cstddef>
#include <cstdio>

#include "files/font_format_error.h"
#include "sources/outline/freetype_face.h"
#include "sources/outline/vertical_alternates.h"

#include FT_BITMAP_H

namespace tilemo {

namespace {

// What a glyph kept in the map costs besides its pixels: the node and the glyph itself.
constexpr std::size_t kGlyphOverhead = 64 + sizeof(BitmapGlyph);

// The last code point Unicode has; FreeType's maps take no more.
constexpr char32_t kLastCodePoint = 0x10FFFF;

// A converted bitmap, freed with the library it was made by.
class ConvertedBitmap {
 public:
  explicit ConvertedBitmap(FT_Library library) : library_(library) { FT_Bitmap_Init(&bitmap_); }
  ~ConvertedBitmap() { FT_Bitmap_Done(library_, &bitmap_); }
  ConvertedBitmap(const ConvertedBitmap&) = delete;
  ConvertedBitmap& operator=(const ConvertedBitmap&) = delete;
  FT_Bitmap* get() { return &bitmap_; }

 private:
  FT_Library library_;
  FT_Bitmap bitmap_;
};

// The bitmap's row `row` (0 = top). A negative pitch means the rows run upwards in memory
// from the buffer, so the top row is the last one stored (FT_Bitmap's documented "up" flow).
const unsigned char* BitmapRow(const FT_Bitmap& bitmap, unsigned row) {
  const std::ptrdiff_t pitch = bitmap.pitch;
  const unsigned char* top = bitmap.buffer;
  if (pitch < 0) top -= pitch * static_cast<std::ptrdiff_t>(bitmap.rows - 1);
  return top + pitch * static_cast<std::ptrdiff_t>(row);
}

}  // namespace

OutlineFont::OutlineFont(FontInput input, long faceIndex, int pixelSize, OutlineRendering rendering)
    : input_(std::move(input)), faceIndex_(faceIndex), pixelSize_(pixelSize), rendering_(rendering) {}

OutlineFont::~OutlineFont() = default;

void OutlineFont::Open(MemoryBudget& budget) {
  if (face_) return;
  // FreeType seeks all over the file; a pipe's bytes come once, so they are kept whole.
  if (!input_.file->CanSeek() && !memory_) {
    held_ = ReadWholeFont(*input_.file, input_.path, kept_);
    memory_.emplace(held_);
  }
  SeekableSource& bytes = memory_ ? static_cast<SeekableSource&>(*memory_) : *input_.file;
  auto face = std::make_unique<FreeTypeFace>(bytes, input_.path, faceIndex_, budget);
  face->UseBudget(&budget);
  FT_Face ft = face->face();
  if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
    throw FontFormatError(input_.path, "has no Unicode character map");
  }
  const std::string cannot = "cannot be drawn " + std::to_string(pixelSize_) + " pixels tall";
  const FT_Error sized = FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize_));
  if (sized == FT_Err_Invalid_Pixel_Size && !FT_IS_SCALABLE(ft) && ft->num_fixed_sizes > 0) {
    // A face of bitmap strikes alone: FreeType takes a strike whose ppem rounds to the size.
    const std::vector<int> sizes = StrikeSizes(ft);
    std::string listed;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      listed += (i == 0 ? "" : i + 1 == sizes.size() ? " and " : ", ") + std::to_string(sizes[i]);
    }
    face->Check(0, cannot);  // forgets what FreeType's failed call left behind
    throw FontSizeError(input_.path, cannot + ": it has bitmaps of " + listed + " px only", sizes);
  }
  face->Check(sized, cannot);
  face->UseBudget(nullptr);
  ascent_ = static_cast<int>(ft->size->metrics.ascender >> 6);
  descent_ = static_cast<int>(-(ft->size->metrics.descender >> 6));
  face_ = std::move(face);
}

void OutlineFont::RenderOnce(char32_t character, unsigned index, MemoryBudget& budget) {
  if (index == 0 || glyphs_.count(index) != 0) return;
  // FreeType's allocations while rendering count against the line's budget.
  struct BudgetInUse {
    FreeTypeFace& face;
    ~BudgetInUse() { face.UseBudget(nullptr); }
  } inUse{*face_};
  face_->UseBudget(&budget);
  // The face is read; what fails now is this glyph's data alone.
  try {
    glyphs_.emplace(index, Render(character, index, budget));
  } catch (const FontFormatError& error) {
    throw GlyphLoadError(error.path(), error.reason());
  }
}

void OutlineFont::Load(const std::vector<char32_t>& characters, MemoryBudget& budget) {
  if (!face_) Open(budget);
  for (const char32_t character : characters) {
    if (indexOf_.count(character) != 0) continue;
    const unsigned index = character > kLastCodePoint ? 0 : FT_Get_Char_Index(face_->face(), character);
    RenderOnce(character, index, budget);
    budget.Claim(sizeof(char32_t) + sizeof(unsigned) + 48);
    indexOf_.emplace(character, index);
  }
}

void OutlineFont::LoadVertical(const std::vector<char32_t>& characters, MemoryBudget& budget) {
  Load(characters, budget);
  if (!vertical_) vertical_ = std::make_unique<VerticalAlternates>(face_->face());
  for (const char32_t character : characters) {
    if (verticalIndexOf_.count(character) != 0) continue;
    const unsigned index = indexOf_.at(character);
    const unsigned alternate = index == 0 ? 0 : vertical_->Of(index, budget);
    RenderOnce(character, alternate, budget);
    budget.Claim(sizeof(char32_t) + sizeof(unsigned) + 48);
    verticalIndexOf_.emplace(character, alternate);
  }
}

const BitmapGlyph* OutlineFont::FindVertical(char32_t character) const {
  const auto index = verticalIndexOf_.find(character);
  if (index == verticalIndexOf_.end() || index->second == 0) return nullptr;
  const auto glyph = glyphs_.find(index->second);
  return glyph == glyphs_.end() ? nullptr : &glyph->second;
}

const BitmapGlyph* OutlineFont::Find(char32_t character) const {
  const auto index = indexOf_.find(character);
  if (index == indexOf_.end() || index->second == 0) return nullptr;
  const auto glyph = glyphs_.find(index->second);
  return glyph == glyphs_.end() ? nullptr : &glyph->second;
}

BitmapGlyph OutlineFont::Render(char32_t character, unsigned glyphIndex, MemoryBudget& budget) {
  // The character as Unicode names it, and the glyph, for a message that finds it in the font.
  char named[32];
  std::snprintf(named, sizeof named, "U+%04X (glyph %u)", static_cast<unsigned>(character), glyphIndex);
  FT_Face face = face_->face();
  const bool grey = rendering_ == OutlineRendering::kGrey;
  const FT_Int32 flags = FT_LOAD_RENDER | (grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  face_->Check(FT_Load_Glyph(face, glyphIndex, flags), std::string("cannot render ") + named);
  const FT_GlyphSlot slot = face->glyph;

  // 1-bit and 8-bit bitmaps are read as they are; any other kind (2- or 4-bit embedded
  // bitmaps, colour) is converted to 8 bits first, whose levels then run up to num_grays - 1.
  ConvertedBitmap converted(face_->library());
  const FT_Bitmap* bitmap = &slot->bitmap;
  if (bitmap->pixel_mode != FT_PIXEL_MODE_MONO && bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
    face_->Check(FT_Bitmap_Convert(face_->library(), bitmap, converted.get(), 1),
                 std::string("cannot convert ") + named);
    bitmap = converted.get();
  }
  const bool mono = bitmap->pixel_mode == FT_PIXEL_MODE_MONO;

  BitmapGlyph glyph;
  glyph.width = static_cast<int>(bitmap->width);
  glyph.height = static_cast<int>(bitmap->rows);
  glyph.xOffset = slot->bitmap_left;
  glyph.yOffset = slot->bitmap_top - glyph.height;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const std::size_t width = bitmap->width;
  const std::size_t rowBytes = (width + 7) / 8;
  // A glyph drawn in shades keeps its coverage; a 1-bit one (an embedded strike) only its ink.
  const bool keepCoverage = grey && !mono;
  budget.Claim(kGlyphOverhead + rowBytes * bitmap->rows + (keepCoverage ? width * bitmap->rows : 0));
  glyph.bitmap.assign(rowBytes * bitmap->rows, 0);
  if (keepCoverage) glyph.coverage.assign(width * bitmap->rows, 0);
  const unsigned levels = bitmap->num_grays > 1 ? bitmap->num_grays - 1 : 1;
  for (unsigned row = 0; row < bitmap->rows && width > 0; ++row) {
    const unsigned char* in = BitmapRow(*bitmap, row);
    std::uint8_t* ink = glyph.bitmap.data() + row * rowBytes;
    for (std::size_t column = 0; column < width; ++column) {
      unsigned coverage;
      if (mono) {
        coverage = (in[column / 8] >> (7 - column % 8)) & 1u ? 255 : 0;
      } else {
        coverage = levels == 255 ? in[column] : in[column] * 255u / levels;
        if (coverage > 255) coverage = 255;
      }
      if (keepCoverage) glyph.coverage[row * width + column] = static_cast<std::uint8_t>(coverage);
      if (coverage >= 128) ink[column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
    }
  }
  return glyph;
}

}  // namespace tilemo
