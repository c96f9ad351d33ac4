// What a font file is by its first bytes, told before the rest is read: a source that is no
// font by them is refused at once, however much more it would give.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// What a font's first bytes say it is.
enum class FontSignature {
  kBdf,      ///< "STARTFONT" and a blank, after a byte order mark or none
  kPcf,      ///< "\1fcp"
  kGzip,     ///< a gzip member of deflate data (LooksLikeGzip)
  kOutline,  ///< an sfnt version (0x00010000, 'true', 'OTTO') or a collection's 'ttcf'
  kNone,     ///< anything else
};

/// First bytes enough to tell every signature.
inline constexpr std::size_t kSignatureBytes = 16;

/// What a source's first bytes (kSignatureBytes of them, or all it has) say it is.
FontSignature SignatureOf(std::string_view first);

/// Why a file of no font's signature is refused.
inline constexpr char kNotAFont[] = "not a BDF or PCF font, nor a gzip-compressed one";

}  // namespace tilemo
