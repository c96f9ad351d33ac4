// Fonts opened by what their bytes are, in one place: the format is told from the content
// (an outline font's sfnt or collection tag, else a bitmap font, plain or gzip-compressed),
// then the reader for it opens the font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/byte_source.h"
#include "files/font_file.h"
#include "fonts/coded_font.h"
#include "sources/outline/outline_font.h"

namespace tilemo {

/// The fonts of a run, each opened from its file by its content, its file kept open for the
/// whole run.
class OpenFonts {
 public:
  /// Opens each font (engine path form) with its face in a collection: an outline font at
  /// outlineSize pixels (a face that has no such size is left out, unsized), any other as a
  /// bitmap font found by encoding. A file that cannot seek (a pipe) is read into memory first,
  /// since its first bytes are read twice. Throws FontFileError for a font that cannot be
  /// opened or read, FontFormatError for a pipe that is no font by its first bytes or larger
  /// than any font or an outline font FreeType cannot open, std::bad_alloc for a pipe too large
  /// for memory.
  OpenFonts(const std::vector<std::string>& paths, const std::vector<long>& faces, int outlineSize,
            OutlineRendering rendering);

  /// Whether any font can be drawn from.
  bool any() const { return !fonts_.empty(); }
  /// Whether any font given is an outline font, drawn at a size or not: the others are bitmap
  /// fonts, which have sizes and levels of their own.
  bool anyOutline() const { return anyOutline_; }
  /// The fonts, to the source that draws from them; the files stay here.
  std::vector<std::unique_ptr<CodedFont>> TakeFonts() { return std::move(fonts_); }
  /// The outline fonts left out for want of the size, in the order given.
  const std::vector<FontSizeError>& unsized() const { return unsized_; }

 private:
  std::vector<std::unique_ptr<FontFile>> files_;
  std::vector<std::unique_ptr<StringByteSource>> held_;  // the bytes of pipes
  std::vector<std::unique_ptr<CodedFont>> fonts_;
  std::vector<FontSizeError> unsized_;
  bool anyOutline_ = false;
};

}  // namespace tilemo
