/*
 * Renders glyphs with FreeType, or takes them from typed pictures, and lays them along a baseline
 * as text art. RenderWithFreeType and FromPicture both yield ReferenceGlyph values with one level
 * from 0 to 255 per pixel, and Grid places these for DrawReference and InkOverlaps alike.
 * MakeCollection stands apart and joins font files into one collection in memory.
 */
#include "freetype_reference.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tilemo::testing {

ReferenceGlyph ReferenceGlyph::FromPicture(int xOffset, int yOffset, int advance, const std::vector<std::string>& rows) {
  ReferenceGlyph glyph;
  glyph.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  glyph.height = static_cast<int>(rows.size());
  glyph.xOffset = xOffset;
  glyph.yOffset = yOffset;
  glyph.advance = advance;
  for (const std::string& row : rows) {
    for (const char c : row) glyph.levels.push_back(c == '#' ? 255 : 0);
  }
  return glyph;
}

// Reads each path once and keeps the bytes until the program ends. Map entries don't move when
// others are added, so returned references stay valid, as RenderWithFreeType needs: a memory face
// reads from the buffer it was given instead of copying it.
const std::string& FontFileBytes(const std::string& path) {
  static std::map<std::string, std::string> kept;
  auto found = kept.find(path);
  if (found == kept.end()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    found = kept.emplace(path, std::string(std::istreambuf_iterator<char>(in), {})).first;
  }
  return found->second;
}

ReferenceFont RenderWithFreeType(const std::string& path, long face, int size, bool grey,
                                 const std::u32string& characters) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FT_Init_FreeType");
  FT_Face ft;
  const std::string& bytes = FontFileBytes(path);
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()),
                         face, &ft) != 0) {
    throw std::runtime_error("FT_New_Memory_Face " + path);
  }
  FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
  FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));
  ReferenceFont font;
  // FreeType gives these in 64ths of a pixel, with the descender negative below the baseline; a
  // descender of -256 becomes a descent of 4.
  font.ascent = static_cast<int>(ft->size->metrics.ascender >> 6);
  font.descent = static_cast<int>(-(ft->size->metrics.descender >> 6));
  for (const char32_t c : characters) {
    const FT_UInt index = FT_Get_Char_Index(ft, c);
    font.has.push_back(index != 0);
    // A missing character gets an entry too, keeping has and glyphs in step with the positions in
    // characters.
    font.glyphs.emplace_back();
    if (index == 0) continue;
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | (grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)) != 0) {
      throw std::runtime_error("FT_Load_Glyph");
    }
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    ReferenceGlyph& glyph = font.glyphs.back();
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.xOffset = ft->glyph->bitmap_left;
    // bitmap_top is the height of the top row above the baseline, while yOffset marks the bottom
    // edge: top 12 with 16 rows gives -4.
    glyph.yOffset = ft->glyph->bitmap_top - glyph.height;
    // Adding 32 rounds to the nearest pixel: 1000 / 64 is about 15.6 and becomes 16.
    glyph.advance = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
    glyph.oneBit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int row = 0; row < glyph.height; ++row) {
      // Rows are pitch bytes apart from the top row; a negative pitch stores them bottom up.
      const unsigned char* top = bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - bitmap.pitch * (glyph.height - 1);
      const unsigned char* in = top + row * bitmap.pitch;
      for (int column = 0; column < glyph.width; ++column) {
        // Monochrome bitmaps hold eight pixels to the byte, leftmost in the top bit, and are
        // widened to 0 or 255. The pixels are copied because the next FT_Load_Glyph reuses the
        // slot.
        glyph.levels.push_back(glyph.oneBit ? ((in[column / 8] >> (7 - column % 8)) & 1) * 255 : in[column]);
      }
    }
  }
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
  return font;
}

namespace {

// Each pixel's cell index on the art's grid.
std::vector<std::vector<std::size_t>> Grid(const std::vector<const ReferenceGlyph*>& glyphs, int ascent, int descent,
                                           std::size_t cells, std::vector<std::vector<int>>* inkCount) {
  int width = 0;
  for (const ReferenceGlyph* glyph : glyphs) width += glyph->advance;
  width = std::max(width, 0);
  const int rows = std::max(ascent + descent, 0);
  std::vector<std::vector<std::size_t>> grid(rows, std::vector<std::size_t>(width, 0));
  if (inkCount != nullptr) inkCount->assign(rows, std::vector<int>(width, 0));
  int pen = 0;
  for (const ReferenceGlyph* glyph : glyphs) {
    for (int row = 0; row < glyph->height; ++row) {
      // yOffset + height is the glyph's top above the baseline. With ascent 12, a glyph reaching
      // 10 above it starts at row 2.
      const int y = ascent - (glyph->yOffset + glyph->height) + row;
      for (int column = 0; column < glyph->width; ++column) {
        const int x = pen + glyph->xOffset + column;
        if (y < 0 || y >= rows || x < 0 || x >= width) continue;
        const int level = glyph->levels[row * glyph->width + column];
        // Spreads grey levels evenly over the cells: with 4 cells, 128 gives 2 and 255 gives 3.
        // One-bit ink takes the last cell.
        const std::size_t cell = glyph->oneBit ? (level != 0 ? cells - 1 : 0) : static_cast<std::size_t>(level) * cells / 256;
        // Where glyphs overlap, the higher cell wins, so the order of drawing doesn't matter.
        grid[y][x] = std::max(grid[y][x], cell);
        if (inkCount != nullptr && level != 0) ++(*inkCount)[y][x];
      }
    }
    pen += glyph->advance;
  }
  return grid;
}

}  // namespace

std::string DrawReference(const std::vector<const ReferenceGlyph*>& glyphs, int ascent, int descent,
                          const std::vector<std::string>& cells) {
  std::string art;
  for (const auto& row : Grid(glyphs, ascent, descent, cells.size(), nullptr)) {
    for (const std::size_t cell : row) art += cells[cell];
    art += '\n';
  }
  return art;
}

// Takes the bounds from the glyphs themselves, so Grid clips no row at top or bottom. A glyph adds
// at most one to a pixel's count, so a count above 1 means that two glyphs ink it.
bool InkOverlaps(const std::vector<const ReferenceGlyph*>& glyphs) {
  int ascent = 0;
  int descent = 0;
  for (const ReferenceGlyph* glyph : glyphs) {
    ascent = std::max(ascent, glyph->yOffset + glyph->height);
    descent = std::max(descent, -glyph->yOffset);
  }
  std::vector<std::vector<int>> inkCount;
  Grid(glyphs, ascent, descent, 2, &inkCount);
  for (const auto& row : inkCount) {
    if (std::any_of(row.begin(), row.end(), [](int count) { return count > 1; })) return true;
  }
  return false;
}

namespace {

std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

void PutBig32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

std::string MakeCollection(const std::vector<std::string>& fonts) {
  // The TTC header: tag, version 1.0, the number of fonts and each font's offset; each font's
  // table records then count their offsets from the start of the collection.
  std::string collection = std::string("ttcf") + std::string("\x00\x01\x00\x00", 4) + std::string(4, '\0');
  PutBig32(collection, 8, static_cast<std::uint32_t>(fonts.size()));
  collection += std::string(4 * fonts.size(), '\0');
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // Each font starts on a 4-byte boundary. With two fonts the header ends at 20, which is the
    // first base.
    collection.resize((collection.size() + 3) / 4 * 4, '\0');
    const std::uint32_t base = static_cast<std::uint32_t>(collection.size());
    PutBig32(collection, 12 + 4 * i, base);
    std::string font = fonts[i];
    const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
    for (std::size_t t = 0; t < tables; ++t) {
      const std::size_t record = 12 + 16 * t;
      // Table records follow a 12-byte header, 16 bytes apiece with the offset at byte 8; an
      // offset of 300 in a font placed at 20 becomes 320.
      PutBig32(font, record + 8, Big32(font, record + 8) + base);
    }
    collection += font;
  }
  return collection;
}

}  // namespace tilemo::testing
