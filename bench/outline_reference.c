/* The floor of drawing text from an outline font: a plain C program that opens the face with
 * FreeType, renders every character of the text in turn (no cache: a repeated character is
 * rendered again) and prints the same art as tilemo, by the same placement rules: pixel size
 * by FT_Set_Pixel_Sizes, monochrome glyphs, rows from the size's ascender and descender, each
 * glyph at the pen by its bitmap_left and bitmap_top, the pen moving by the rounded advance.
 * Usage: outline_reference FONT SIZE TEXT [INK BLANK]   (TEXT in UTF-8) */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The next code point of UTF-8 text; malformed bytes are taken one at a time. */
static unsigned long next_code_point(const unsigned char** at) {
  const unsigned char* p = *at;
  unsigned long c = *p;
  int length = c < 0x80 ? 1 : c >> 5 == 6 ? 2 : c >> 4 == 14 ? 3 : c >> 3 == 30 ? 4 : 1;
  if (length > 1) c &= 0x3F >> (length - 1);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) { length = 1; c = 0xFFFD; break; }
    c = c << 6 | (p[i] & 0x3F);
  }
  *at = p + length;
  return c;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: outline_reference FONT SIZE TEXT [INK BLANK]\n");
    return 2;
  }
  const char* ink = argc > 5 ? argv[4] : "\xe2\x96\xa0";
  const char* blank = argc > 5 ? argv[5] : "\xe2\x96\xa1";
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, (FT_UInt)atoi(argv[2]))) {
    fprintf(stderr, "outline_reference: cannot open %s\n", argv[1]);
    return 3;
  }
  const int ascent = (int)(face->size->metrics.ascender >> 6);
  const int descent = (int)-(face->size->metrics.descender >> 6);
  const int rows = ascent + descent;

  /* First pass: the width of the art, the final pen. */
  long width = 0;
  for (const unsigned char* p = (const unsigned char*)argv[3]; *p;) {
    const FT_UInt glyph = FT_Get_Char_Index(face, next_code_point(&p));
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
    width += (face->glyph->advance.x + 32) >> 6;
  }
  unsigned char* pixels = calloc((size_t)rows * (size_t)(width > 0 ? width : 1), 1);
  /* Second pass: every glyph rendered again and its ink put in place. */
  long pen = 0;
  for (const unsigned char* p = (const unsigned char*)argv[3]; *p;) {
    const FT_UInt glyph = FT_Get_Char_Index(face, next_code_point(&p));
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap* bitmap = &slot->bitmap;
    for (unsigned int r = 0; r < bitmap->rows; ++r) {
      const long row = ascent - slot->bitmap_top + (long)r;
      if (row < 0 || row >= rows) continue;
      const unsigned char* line = bitmap->buffer + (long)r * bitmap->pitch;
      for (unsigned int c = 0; c < bitmap->width; ++c) {
        const long column = pen + slot->bitmap_left + (long)c;
        if (column < 0 || column >= width) continue;
        if (line[c / 8] >> (7 - c % 8) & 1) pixels[row * width + column] = 1;
      }
    }
    pen += (slot->advance.x + 32) >> 6;
  }
  const size_t inkLength = strlen(ink), blankLength = strlen(blank);
  for (int row = 0; row < rows; ++row) {
    for (long column = 0; column < width; ++column) {
      if (pixels[row * width + column]) {
        fwrite(ink, 1, inkLength, stdout);
      } else {
        fwrite(blank, 1, blankLength, stdout);
      }
    }
    putchar('\n');
  }
  free(pixels);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
