// A source by encoding read with code page 932 text: --sjis draws from the fonts of the search
// path when it has no BDF whose glyphs are named by their JIS codes.
#pragma once

#include <memory>

#include "glyphs/glyph_source.h"

namespace tilemo::cli {

/// Hands the inner source each line's text as UTF-8; the cells, and so the art, stay code page
/// 932. Each character of code page 932 is one code point, so the characters left out are
/// counted alike in both.
class Cp932TextSource : public GlyphSource {
 public:
  explicit Cp932TextSource(std::unique_ptr<GlyphSource> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<GlyphLine> Read(std::string_view text, MemoryBudget& budget) override;

 private:
  std::unique_ptr<GlyphSource> inner_;
};

}  // namespace tilemo::cli
