#include "files/font_signature.h"

#include <algorithm>
#include <iterator>

#include "files/gzip_source.h"

namespace tilemo {

FontSignature SignatureOf(std::string_view first) {
  if (LooksLikeGzip(first.data(), first.size())) return FontSignature::kGzip;
  if (first.substr(0, 4) == std::string_view("\1fcp", 4)) return FontSignature::kPcf;
  // A byte order mark is tolerated before a BDF's first line.
  const std::string_view bdf = first.substr(0, 3) == "\xEF\xBB\xBF" ? first.substr(3) : first;
  // The keyword alone, then its version: "STARTFONTS" or "STARTFONT-ish" is some other text.
  if (bdf.substr(0, 9) == "STARTFONT" &&
      (bdf.size() == 9 || bdf[9] == ' ' || bdf[9] == '\t' || bdf[9] == '\r' || bdf[9] == '\n')) {
    return FontSignature::kBdf;
  }
  static constexpr std::string_view kOutlineTags[] = {
      std::string_view("\0\1\0\0", 4), "true", "OTTO", "ttcf"};
  const std::string_view tag = first.substr(0, 4);
  if (std::find(std::begin(kOutlineTags), std::end(kOutlineTags), tag) != std::end(kOutlineTags)) {
    return FontSignature::kOutline;
  }
  return FontSignature::kNone;
}

}  // namespace tilemo
