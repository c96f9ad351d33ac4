// FreeType's two gzip functions for the page's FreeType, which is linked without its gzip module
// (see web/CMakeLists.txt). They answer as FreeType built without zlib answers: the page opens
// only TrueType and OpenType fonts through FreeType, never a gzip-compressed PCF, so neither is
// ever asked anything else.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GZIP_H

extern "C" {

FT_Error FT_Stream_OpenGzip(FT_Stream, FT_Stream) { return FT_Err_Unimplemented_Feature; }

FT_Error FT_Gzip_Uncompress(FT_Memory, FT_Byte*, FT_ULong*, const FT_Byte*, FT_ULong) {
  return FT_Err_Unimplemented_Feature;
}

}  // extern "C"
