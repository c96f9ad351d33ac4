#include "fonts/bdf_glyph_scanner.h"

#include <climits>

#include "base/hex_digits.h"
#include "text/cp932_search.h"

namespace tilemo {

namespace {

// The four keywords of the format that the scanner uses.
constexpr std::string_view kStartChar = "STARTCHAR ";
constexpr std::string_view kBbx = "BBX ";
constexpr std::string_view kBitmap = "BITMAP";
constexpr std::string_view kEndChar = "ENDCHAR";

}  // namespace

std::optional<long long> ScanBbxWidth(std::string_view line) {
  if (line.substr(0, 3) != "BBX") return std::nullopt;
  std::size_t i = 3;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < line.size() && isSpace(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
  long long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (value < INT_MAX) value = value * 10 + (line[i] - '0');
  }
  if (value > INT_MAX) value = INT_MAX;
  return negative ? -value : value;
}

BdfGlyphScanner::BdfGlyphScanner(const GlyphNameIndex& names, std::size_t glyphCount,
                                 BitmapRowReceiver& receiver)
    : names_(names), receiver_(receiver), done_(glyphCount, false), glyphsLeft_(glyphCount) {}

bool BdfGlyphScanner::Feed(std::string_view line) {
  // Every keyword holds a letter that is no hexadecimal digit, so a line of digits alone, the
  // usual bitmap row, is a pixel row and nothing else.
  if (state_ == BdfState::kInBitmap && IsHexDigitsOnly(line)) {
    DrawRow(line);
    return true;
  }
  // BBX: the width, read only inside a wanted glyph and only from a line that starts with it.
  if (state_ != BdfState::kOutside && ContainsText(line, kBbx)) {
    if (const auto width = ScanBbxWidth(line)) width_ = width, blockHasWidth_ = true;
  }
  if (state_ == BdfState::kInBitmap) {
    // ENDCHAR: the glyph is read; every character that shows it is served.
    if (ContainsText(line, kEndChar)) {
      state_ = BdfState::kOutside;
      if (!done_[matched_]) {
        done_[matched_] = true;
        --glyphsLeft_;
      }
      return glyphsLeft_ != 0;
    }
    // Any other line is a pixel row too; what is not a digit in it adds no cells.
    DrawRow(line);
  }
  // STARTCHAR: a wanted block begins (even inside another one, whose rows then go on into the
  // newly matched glyph).
  const std::uint32_t match = MatchStartChar(line);
  if (match != kNoGlyph) {
    if (state_ != BdfState::kOutside) orderSensitive_ = true;
    matched_ = match;
    blockHasWidth_ = false;
    if (state_ == BdfState::kOutside) state_ = BdfState::kInGlyph;
  }
  // BITMAP: pixel rows follow.
  if (state_ == BdfState::kInGlyph && ContainsText(line, kBitmap)) state_ = BdfState::kInBitmap;
  return true;
}

void BdfGlyphScanner::DrawRow(std::string_view line) {
  if (!blockHasWidth_) orderSensitive_ = true;
  receiver_.OnBitmapRow(matched_, line, width_);
}

std::uint32_t BdfGlyphScanner::MatchStartChar(std::string_view line) {
  std::uint32_t best = kNoGlyph;
  // A line that starts with the keyword, as a block's first line does, needs no walk over its
  // characters: its first byte is a character boundary, and so is the byte after the keyword,
  // which is all single-byte characters.
  const std::size_t first =
      line.substr(0, kStartChar.size()) == kStartChar ? 0 : FindText(line, kStartChar);
  for (std::size_t at = first; at != std::string_view::npos;
       at = line.size() >= at + 2 * kStartChar.size()
                ? FindText(line, kStartChar, at + kStartChar.size())
                : std::string_view::npos) {
    const int value = GlyphNameValue(line.substr(at + kStartChar.size()));
    if (value < 0) continue;
    const std::uint32_t glyph = names_.Find(value);
    if (glyph == kNoGlyph || done_[glyph]) continue;
    if (best != kNoGlyph && glyph != best) orderSensitive_ = true;
    if (glyph < best) best = glyph;
  }
  return best;
}

}  // namespace tilemo
