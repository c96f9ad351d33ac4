// The page's way into the engine, compiled to WebAssembly and called from the page's worker.
// The worker hands over UTF-8 strings and font bytes and reads back the results below; every
// rule (line splitting, the checks, the messages) is decided here or in the engine, so the art
// is the same as tilemo's default mode makes for the same font, size, cells and text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

#include "bilingual.h"
#include "held_font.h"
#include "page_art.h"
#include "page_fields.h"
#include "writers/colors.h"

namespace {

using tilemo::web::HeldFont;
using tilemo::web::PageResult;

std::map<std::string, HeldFont> fonts;  // by the name the page lists it under
PageResult result;
std::string fontProblem;  // why the last font handed over was not kept

constexpr char kOutOfMemory[] =
    "\xe3\x83\xa1\xe3\x83\xa2\xe3\x83\xaa\xe3\x81\x8c\xe8\xb6\xb3\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82";  // メモリが足りません。

// The format the page names: html, svg, png; anything else is text.
tilemo::ArtFormat ReadFormat(std::string_view name) {
  if (name == "html") return tilemo::ArtFormat::kHtml;
  if (name == "svg") return tilemo::ArtFormat::kSvg;
  if (name == "png") return tilemo::ArtFormat::kPng;
  return tilemo::ArtFormat::kText;
}

}  // namespace

extern "C" {

/// Keeps a font's bytes under `name` (UTF-8) for the requests that name it, in place of any
/// font of that name. A file that is no font the page reads is not kept: its problem is read
/// with tilemo_font_problem, and so is running out of memory. 0 when kept; 2, nothing kept,
/// when it is an outline font and this is the core built without them.
EMSCRIPTEN_KEEPALIVE int tilemo_put_font(const char* name, const char* bytes, std::size_t size) {
  fontProblem.clear();
  try {
    HeldFont font = tilemo::web::HoldFont(name, std::string(bytes, size));
    if (font.wantsOutlineCore) return 2;
    if (!font.problem.empty()) {
      fontProblem = std::move(font.problem);
      return 1;
    }
    fonts.erase(name);
    fonts.emplace(name, std::move(font));
  } catch (const std::bad_alloc&) {
    // Named as the worker names a file there was no room to hand over.
    char megabytes[32];
    std::snprintf(megabytes, sizeof megabytes, "%.1f MB", static_cast<double>(size) / (1 << 20));
    const std::string file = std::string(name) + " (" + megabytes + ")";
    fontProblem = tilemo::web::Bilingual(file + ": " + kOutOfMemory, file + ": out of memory.");
    return 1;
  }
  return 0;
}

/// Why the last font handed to tilemo_put_font was not kept (UTF-8, Japanese / English).
EMSCRIPTEN_KEEPALIVE const char* tilemo_font_problem() { return fontProblem.c_str(); }

/// The largest font file, in bytes, that tilemo_put_font is handed.
EMSCRIPTEN_KEEPALIVE double tilemo_most_font_bytes() { return tilemo::web::kMostFontBytes; }

/// Draws the text (UTF-8) with the cells from the fonts kept under fontNames, one name a line,
/// each character from the first that has it (none chosen when it is empty); `wrap` characters
/// a block and outline fonts `size` pixels tall (the fields as typed); in the cells of `shades`
/// when it is not null; half-width characters drawn from their full-width forms when `widen` is
/// not 0; trimmed when `trim` is not 0, packed as `pack` names it (half, quad, braille; anything
/// else: not packed) and written top to bottom when `vertical` is not 0; as text, or as the
/// document `format` names (html, svg, png) in the colours `ink` and `blank` (#rrggbb; empty:
/// tilemo's default, black ink on nothing). The outcome is read with the functions below.
EMSCRIPTEN_KEEPALIVE void tilemo_render(const char* text, const char* foreground,
                                        const char* background, const char* fontNames,
                                        const char* wrap, const char* size, const char* shades,
                                        int widen, int trim, const char* pack, int vertical,
                                        const char* format, const char* ink, const char* blank) {
  try {
    result = PageResult();
    std::vector<const HeldFont*> chosen;
    for (std::string_view names = fontNames; !names.empty();) {
      const std::size_t end = std::min(names.find('\n'), names.size());
      const auto font = fonts.find(std::string(names.substr(0, end)));
      if (font != fonts.end()) chosen.push_back(&font->second);
      names.remove_prefix(std::min(end + 1, names.size()));
    }
    tilemo::ArtShape shape;
    shape.trim = trim != 0;
    shape.packing = tilemo::web::ReadPacking(pack);
    shape.vertical = vertical != 0;
    tilemo::web::PageControls controls{text, foreground, background, wrap, size, std::nullopt, widen != 0, shape,
                                         ReadFormat(format), {}};
    if (shades != nullptr) controls.shades = shades;
    if (const std::optional<tilemo::Rgb> color = tilemo::ParseColor(ink)) controls.colors.inks = {*color};
    controls.colors.blank = tilemo::ParseColor(blank);
    result = tilemo::web::DrawPage(controls, chosen);
  } catch (const std::bad_alloc&) {
    result = PageResult();
    result.status = tilemo::web::Bilingual(kOutOfMemory, "Out of memory.");
  }
}

EMSCRIPTEN_KEEPALIVE const char* tilemo_art() { return result.art.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_size() { return result.art.size(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_art_cp932() { return result.artCp932.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_cp932_size() { return result.artCp932.size(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_status() { return result.status.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* tilemo_missing() { return result.missing.c_str(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_missing_count() { return result.missingCount; }
EMSCRIPTEN_KEEPALIVE const char* tilemo_invalid_field() { return result.invalidField.c_str(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_columns() { return result.columns; }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_art_rows() { return result.rows; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tilemo_pixels() { return result.pixels.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_pixels_size() { return result.pixels.size(); }
/// Each block's width and height in pixels, in turn: tilemo_blocks_count() / 2 blocks.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tilemo_blocks() { return result.blocks.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tilemo_blocks_count() { return result.blocks.size(); }
EMSCRIPTEN_KEEPALIVE double tilemo_pixel_width() { return result.pixelShape.width; }
EMSCRIPTEN_KEEPALIVE double tilemo_pixel_height() { return result.pixelShape.height; }
EMSCRIPTEN_KEEPALIVE int tilemo_uneven_cells() { return result.pixelShape.unevenCells ? 1 : 0; }

}  // extern "C"
