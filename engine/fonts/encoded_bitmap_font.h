// A bitmap font (BDF, PCF, either gzip-compressed) as a font of Unicode code points: each
// character looked up by its code in the font's character set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fonts/bitmap_glyphs.h"
#include "fonts/coded_font.h"
#include "text/font_charset.h"

namespace tilemo {

/// Keeps what it has read for the lines after: a gzip-compressed font is inflated once, a font
/// whose file cannot seek (a pipe) is read whole (both claimed from the font's own budget), and
/// each code is read once, whether the font has it or not. What it keeps is bounded by the font
/// itself. The input's bytes are the caller's and must outlive the font.
class EncodedBitmapFont : public CodedFont {
 public:
  explicit EncodedBitmapFont(FontInput input) : input_(std::move(input)) {}

  /// Reads the glyphs of the characters whose codes were never asked of this font; the font is
  /// not opened again when every code was asked before. Throws FontFormatError for a font that
  /// is malformed or of a character set not read here.
  void Load(const std::vector<char32_t>& characters, MemoryBudget& budget) override;
  const BitmapGlyph* Find(char32_t character) const override;
  int ascent() const override { return header_ ? header_->ascent : 0; }
  int descent() const override { return header_ ? header_->descent : 0; }

 private:
  SeekableSource& Bytes() { return memory_ ? static_cast<SeekableSource&>(*memory_) : *input_.file; }

  FontInput input_;
  bool inMemoryYet_ = false;
  std::string held_;                      // the bytes of a file that cannot seek (a pipe)
  std::string inflated_;                  // a gzip-compressed font's content, read in place
  std::optional<MemorySource> memory_;    // over inflated_ when the font is compressed, else over held_
  std::optional<FontHeader> header_;      // once read
  std::optional<FontCharset> charset_;    // the header's, once read
  std::map<std::uint32_t, BitmapGlyph> glyphs_;  // by code: the glyphs read so far
  std::set<std::uint32_t> absent_;               // codes asked for that the font lacks
  MemoryBudget kept_;                            // the inflated font, the pipe's bytes
};

}  // namespace tilemo
