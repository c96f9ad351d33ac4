#include "fonts/encoded_bitmap_font.h"

#include <algorithm>

#include "files/font_format_error.h"
#include "fonts/bitmap_font.h"

namespace tilemo {

void EncodedBitmapFont::Load(const std::vector<char32_t>& characters, MemoryBudget& budget) {
  const std::string& path = input_.path;
  if (!inMemoryYet_) {
    // A pipe's bytes come once, but the readers go back to the top (and a PCF's tables lie
    // anywhere): they are kept whole, like an inflated font.
    if (!input_.file->CanSeek()) {
      held_ = ReadWholeFont(*input_.file, path, kept_);
      memory_.emplace(held_);
    }
    if (auto inflated = InflateWholeFont(Bytes(), path, kept_)) {
      inflated_ = std::move(*inflated);
      memory_.emplace(inflated_);
      held_ = std::string();
    }
    inMemoryYet_ = true;
  }
  // Only codes never asked of this font are read, ascending and each once (two characters may
  // share one: ～ and 〜).
  auto unreadCodes = [&](FontCharset charset) {
    std::vector<std::uint32_t> codes;
    for (const char32_t character : characters) {
      const auto code = CodeInCharset(charset, character);
      if (code && glyphs_.count(*code) == 0 && absent_.count(*code) == 0) codes.push_back(*code);
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
  };
  std::vector<std::uint32_t> unread;
  if (header_) {
    unread = unreadCodes(*charset_);
    if (unread.empty()) return;  // the font is not opened again
  }
  auto wanted = [&](const FontHeader& header) {
    const auto charset = CharsetOfFont(header.charsetRegistry, header.charsetEncoding);
    if (!charset) {
      throw FontFormatError(path, "the character set " + CharsetName(header.charsetRegistry, header.charsetEncoding) +
                                      " is none of " + kCharsetsRead);
    }
    unread = unreadCodes(*charset);
    return unread;
  };
  // Claimed from the line's budget: what reading takes for a while, and the glyphs kept,
  // which are bounded by the font itself.
  BitmapFont read = ReadBitmapFont(Bytes(), path, wanted, budget);
  if (!header_) {
    header_ = read.header;
    charset_ = CharsetOfFont(header_->charsetRegistry, header_->charsetEncoding);
  }
  for (FoundGlyph& found : read.glyphs) glyphs_.emplace(found.code, std::move(found.glyph));
  for (const std::uint32_t code : unread) {
    if (glyphs_.count(code) == 0) absent_.insert(code);
  }
}

const BitmapGlyph* EncodedBitmapFont::Find(char32_t character) const {
  if (!charset_) return nullptr;
  const auto code = CodeInCharset(*charset_, character);
  if (!code) return nullptr;
  const auto at = glyphs_.find(*code);
  return at == glyphs_.end() ? nullptr : &at->second;
}

}  // namespace tilemo
