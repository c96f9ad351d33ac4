#include "sources/by_encoding/source_by_encoding.h"

#include <algorithm>
#include <map>

#include "fonts/bitmap_font.h"
#include "fonts/encoded_bitmap_font.h"
#include "text/invisible_characters.h"
#include "text/utf8.h"
#include "text/vertical_forms.h"

namespace tilemo {

namespace {

constexpr char32_t kIdeographicSpace = 0x3000;

class LineByEncoding : public GlyphLine {
 public:
  LineByEncoding(std::vector<const BitmapGlyph*> glyphs, int ascent, int descent)
      : glyphs_(std::move(glyphs)), ascent_(ascent), descent_(descent) {}

  std::size_t characters() const override { return glyphs_.size(); }
  bool HasGlyph(std::size_t i) const override { return glyphs_[i] != nullptr; }
  bool FirstCharacterDecidesRows() const override { return false; }

  std::vector<RowShare> RowShares(std::size_t i) const override {
    std::vector<RowShare> rows;
    if (glyphs_[i] == nullptr) return rows;
    const BitmapGlyph& glyph = *glyphs_[i];
    RowShare empty;
    empty.pixels = glyph.advance > 0 ? static_cast<std::size_t>(glyph.advance) : 0;
    rows.assign(static_cast<std::size_t>(std::max(ascent_ + descent_, 0)), empty);
    const int top = ascent_ - (glyph.yOffset + glyph.height);  // the pixel row of bitmap row 0
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int bitmapRow = static_cast<int>(row) - top;
      if (bitmapRow < 0 || bitmapRow >= glyph.height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        if (!glyph.Ink(bitmapRow, column)) continue;
        const int at = glyph.xOffset + column;
        ++rows[row].ink;
        if (at >= 0 && at < glyph.advance) ++rows[row].inkInside;
      }
    }
    return rows;
  }

  Placement Place(const CharacterRange& piece, MemoryBudget& budget) override {
    budget.Claim(piece.count * sizeof(PlacedGlyph));
    MetricPlacement line;
    line.ascent = ascent_;
    line.descent = descent_;
    line.glyphs.reserve(piece.count);
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (glyphs_[i] != nullptr) line.Add(*glyphs_[i], static_cast<std::uint32_t>(i));
    }
    return line;
  }

 private:
  std::vector<const BitmapGlyph*> glyphs_;  // each character's, kept by the source; nullptr: left out
  int ascent_;
  int descent_;
};

}  // namespace

SourceByEncoding::SourceByEncoding(std::vector<FontInput> fonts) {
  for (FontInput& input : fonts) fonts_.push_back(std::make_unique<EncodedBitmapFont>(std::move(input)));
}

SourceByEncoding::SourceByEncoding(std::vector<std::unique_ptr<CodedFont>> fonts) : fonts_(std::move(fonts)) {}

SourceByEncoding::~SourceByEncoding() = default;

const BitmapGlyph& SourceByEncoding::Blank(int advance, MemoryBudget& budget) {
  const auto [at, added] = blanks_.try_emplace(advance);
  if (added) {
    budget.Claim(sizeof(BitmapGlyph) + 64);
    at->second.advance = advance;
  }
  return at->second;
}

SourceByEncoding::Found SourceByEncoding::Find(std::string_view text, MemoryBudget& budget) {
  Found found;
  for (std::size_t pos = 0; pos < text.size();) found.characters.push_back(NextUtf8(text, pos));
  budget.Claim(found.characters.size() * (sizeof(char32_t) + sizeof(const BitmapGlyph*)));

  // Each distinct character once, with the glyph found for it. A line with a space asks for
  // the ideographic space too, whose advance is the full width a missing space is drawn by.
  bool anySpace = false;
  for (const char32_t c : found.characters) {
    if (c != kNoCharacter) found.glyphOf.emplace(c, nullptr);
    anySpace = anySpace || BlankWidthOf(c) != BlankWidth::kNone;
  }
  if (anySpace) found.glyphOf.emplace(kIdeographicSpace, nullptr);
  for (const std::unique_ptr<CodedFont>& font : fonts_) {
    // Every font is loaded, even with nothing left to find: the line is as tall as them all.
    std::vector<char32_t> unfound;
    for (const auto& [character, glyph] : found.glyphOf) {
      if (glyph == nullptr) unfound.push_back(character);
    }
    font->Load(unfound, budget);
    found.ascent = std::max(found.ascent, font->ascent());
    found.descent = std::max(found.descent, font->descent());
    for (const char32_t character : unfound) {
      found.glyphOf[character] = font->Find(character);
      if (found.glyphOf[character] != nullptr) found.fontOf[character] = font.get();
    }
  }

  // A space no font has is blank pixels: half the full width, or the full width itself for
  // the ideographic space. The full width is the ideographic space's advance where a font has
  // one, else the line's height, as a full-width glyph of a Japanese font is square.
  int fullWidth = found.ascent + found.descent;
  if (anySpace && found.glyphOf[kIdeographicSpace] != nullptr) fullWidth = found.glyphOf[kIdeographicSpace]->advance;
  for (auto& [character, glyph] : found.glyphOf) {
    if (glyph != nullptr) continue;
    const BlankWidth blank = BlankWidthOf(character);
    if (blank == BlankWidth::kNone) continue;
    glyph = &Blank(blank == BlankWidth::kFull ? fullWidth : std::max(1, fullWidth / 2), budget);
  }
  return found;
}

std::unique_ptr<GlyphLine> SourceByEncoding::Read(std::string_view text, MemoryBudget& budget) {
  const Found found = Find(text, budget);
  std::vector<const BitmapGlyph*> glyphs(found.characters.size(), nullptr);
  for (std::size_t i = 0; i < found.characters.size(); ++i) {
    const auto at = found.glyphOf.find(found.characters[i]);
    if (at != found.glyphOf.end()) glyphs[i] = at->second;
  }
  return std::make_unique<LineByEncoding>(std::move(glyphs), found.ascent, found.descent);
}

std::unique_ptr<GlyphLine> SourceByEncoding::ReadVerticalForms(std::string_view text, MemoryBudget& budget) {
  const Found found = Find(text, budget);
  // The vertical form of each character a font draws, from that font.
  std::map<char32_t, const BitmapGlyph*> formOf;
  for (const auto& [character, font] : found.fontOf) {
    font->LoadVertical({character}, budget);
    if (const BitmapGlyph* form = font->FindVertical(character)) formOf.emplace(character, form);
  }
  // The presentation forms of the others, from the first font that has one.
  std::map<char32_t, char32_t> presentationOf;  // by the form: the character
  for (const auto& [character, glyph] : found.glyphOf) {
    const char32_t form = VerticalPresentationForm(character);
    if (glyph != nullptr && form != 0 && formOf.count(character) == 0) presentationOf.emplace(form, character);
  }
  std::vector<char32_t> unfound;
  for (const auto& [form, character] : presentationOf) unfound.push_back(form);
  for (const std::unique_ptr<CodedFont>& font : fonts_) {
    if (unfound.empty()) break;
    font->Load(unfound, budget);
    std::vector<char32_t> left;
    for (const char32_t form : unfound) {
      if (const BitmapGlyph* glyph = font->Find(form)) {
        formOf.emplace(presentationOf[form], glyph);
      } else {
        left.push_back(form);
      }
    }
    unfound = std::move(left);
  }

  std::vector<const BitmapGlyph*> glyphs(found.characters.size(), nullptr);
  for (std::size_t i = 0; i < found.characters.size(); ++i) {
    const auto at = formOf.find(found.characters[i]);
    if (at != formOf.end()) glyphs[i] = at->second;
  }
  return std::make_unique<LineByEncoding>(std::move(glyphs), found.ascent, found.descent);
}

}  // namespace tilemo
