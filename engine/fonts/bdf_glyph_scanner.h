// Finds the blocks of wanted glyphs in a BDF font by their names and hands out their bitmap
// rows; what the rows become is the receiver's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fonts/glyph_name_index.h"

namespace tilemo {

/// Where the scanner stands in the font.
enum class BdfState {
  kOutside,   ///< not in the block of a wanted glyph
  kInGlyph,   ///< in a wanted glyph's STARTCHAR block, before its BITMAP line
  kInBitmap,  ///< past that block's BITMAP line: lines are pixel rows until ENDCHAR
};

/// Receives the pixel rows of the wanted glyphs.
class BitmapRowReceiver {
 public:
  virtual ~BitmapRowReceiver() = default;
  /// One bitmap line of glyph number `glyph`. `width` is the first number of the last BBX line
  /// read in a wanted block of this scan (blocks without one inherit it); none before any.
  virtual void OnBitmapRow(std::uint32_t glyph, std::string_view line,
                           std::optional<long long> width) = 0;
};

/// The scanner, fed one line at a time. Glyphs are numbered 0 to glyphCount-1; when one line
/// names several wanted glyphs, the lowest number not yet read wins.
class BdfGlyphScanner {
 public:
  BdfGlyphScanner(const GlyphNameIndex& names, std::size_t glyphCount, BitmapRowReceiver& receiver);

  /// Outside a wanted glyph only a line holding "STARTCHAR " can change anything, so the
  /// reader may pass over the others unsplit.
  bool WantsEveryLine() const { return state_ != BdfState::kOutside; }

  /// The transition function: handles one line; false once every wanted glyph has been read.
  bool Feed(std::string_view line);

  BdfState state() const { return state_; }

  /// True once a glyph's rows may have depended on which other glyphs were wanted: a block
  /// drew rows without a BBX line of its own (its width came from an earlier wanted block), a
  /// STARTCHAR line began a wanted glyph inside another, or one line named several wanted
  /// glyphs. Without any of these, every glyph is drawn from its own block alone.
  bool orderSensitive() const { return orderSensitive_; }

 private:
  // The lowest-numbered glyph not yet read whose "STARTCHAR name" occurs in the line, or kNoGlyph.
  std::uint32_t MatchStartChar(std::string_view line);
  void DrawRow(std::string_view line);

  const GlyphNameIndex& names_;
  BitmapRowReceiver& receiver_;
  std::vector<bool> done_;              // each glyph has been read to its ENDCHAR
  std::size_t glyphsLeft_;              // glyphs not yet done
  BdfState state_ = BdfState::kOutside;
  std::uint32_t matched_ = kNoGlyph;    // the glyph the current block renders into
  std::optional<long long> width_;      // from the last BBX line of a wanted block
  bool blockHasWidth_ = false;          // the current block has had a BBX line of its own
  bool orderSensitive_ = false;
};

/// The "BBX %d" reading of a line: it must start with BBX, whitespace may follow, then an
/// optionally signed decimal number, saturated to int. None when the line does not scan.
std::optional<long long> ScanBbxWidth(std::string_view line);

}  // namespace tilemo
