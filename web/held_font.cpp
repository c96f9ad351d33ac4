#include "held_font.h"

#include <string_view>
#include <utility>

#include "base/memory_budget.h"
#include "bilingual.h"
#include "files/byte_source.h"
#include "fonts/bitmap_font.h"
#include "files/font_format_error.h"
#include "files/font_signature.h"
#include "outline_fonts.h"

namespace tilemo::web {

namespace {

constexpr char kNoFontThePageReads[] =
    "not a BDF, PCF (gzip-compressed or not), TrueType or OpenType font";
constexpr char kCutShort[] = "the BDF font is cut off by the end of the file: no ENDFONT line";

// Whether the last line of a BDF file that is not blank is ENDFONT: a copy or download that
// stopped short has lost it, and the glyphs after the cut with it.
bool EndsWithEndFont(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r' || bytes[end - 1] == ' ' || bytes[end - 1] == '\t')) {
    --end;
  }
  const std::size_t lineEnd = end == 0 ? std::string_view::npos : bytes.find_last_of("\r\n", end - 1);
  const std::size_t start = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
  return bytes.substr(start, end - start).rfind("ENDFONT", 0) == 0;
}

}  // namespace

HeldFont HoldFont(std::string name, std::string bytes) {
  HeldFont font{std::move(name), std::move(bytes), false, std::string()};
  // The header is enough to tell a font from anything else, and the end of a BDF file whether
  // it is whole; a font whose glyphs or character set turn out unusable is reported when a
  // request draws from it.
  try {
    MemorySource source(font.bytes);
    MemoryBudget budget;
    char first[kSignatureBytes] = {};
    font.outline = SignatureOf(std::string_view(first, ReadFully(source, first, sizeof first))) == FontSignature::kOutline;
    source.Seek(0);
    if (font.outline && !OpensOutlineFonts()) {
      // The core for every font keeps it, and tells what may be wrong with it.
      font.wantsOutlineCore = true;
    } else if (font.outline) {
      CheckOutlineFont(source, font.name, budget);
    } else {
      const FontHeader header = ReadFontHeader(source, font.name, budget);
      if (header.format == FontFormat::kBdf && !header.compressed && !EndsWithEndFont(font.bytes)) {
        throw FontFormatError(font.name, kCutShort);
      }
    }
  } catch (const FontFormatError& error) {
    // The page reads outline fonts too, which the engine's message for no font leaves out.
    const std::string reason = error.reason() == kNotAFont ? kNoFontThePageReads : error.reason();
    font.problem = Bilingual("\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xa8\xe3\x81\x97\xe3\x81\xa6\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82",  // フォントとして読めません。
                             "Not a font: " + error.path() + ": " + reason + ".");
  }
  return font;
}

}  // namespace tilemo::web
