#include "page_fields.h"

#include "bilingual.h"
#include "sources/outline/outline_font.h"
#include "text/shade_cells.h"

namespace tilemo::web {

std::string ReadPixelSize(std::string_view typed, int& size) {
  // Digits only: the browser hands a number field's text over as typed, 1e2 and 16.0 included.
  bool digits = !typed.empty() && typed.size() <= 4;
  int number = 0;
  for (const char c : typed) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) number = number * 10 + (c - '0');
  }
  if (!digits || number < kLeastOutlinePixelSize || number > kMostOutlinePixelSize) {
    return Bilingual(
        "\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x95\xe3\x81\xaf 1 \xe3\x81\x8b\xe3\x82\x89 1000 \xe3\x81\xbe\xe3\x81\xa7\xe3\x81\xae\xe6\x95\xb4\xe6\x95\xb0\xe3\x81\xa7\xe5\x85\xa5\xe5\x8a\x9b\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82",  // 大きさは 1 から 1000 までの整数で入力してください。
        "The size must be a whole number of pixels from 1 to 1000.");
  }
  size = number;
  return std::string();
}

std::string ReadWrap(std::string_view typed, std::size_t& wrap) {
  // Digits only, as with the size: an empty field (the browser's value of a number field that
  // holds no number) or a sign is refused rather than read as 0.
  bool digits = !typed.empty() && typed.size() <= 10;
  std::size_t number = 0;
  for (const char c : typed) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (!digits || number > kMostWrapCharacters) {
    return Bilingual(
        "1 \xe6\xae\xb5\xe3\x81\xae\xe6\x96\x87\xe5\xad\x97\xe6\x95\xb0\xe3\x81\xaf 0 \xe3\x81\x8b\xe3\x82\x89 1000000000 \xe3\x81\xbe\xe3\x81\xa7\xe3\x81\xae\xe6\x95\xb4\xe6\x95\xb0\xe3\x81\xa7\xe5\x85\xa5\xe5\x8a\x9b\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84 (0: \xe6\x8a\x98\xe3\x82\x8a\xe8\xbf\x94\xe3\x81\x95\xe3\x81\xaa\xe3\x81\x84)\xe3\x80\x82",  // 1 段の文字数は 0 から 1000000000 までの整数で入力してください (0: 折り返さない)。
        "Characters per block must be a whole number from 0 to 1000000000 (0: no wrapping).");
  }
  wrap = number;
  return std::string();
}

std::string ReadShades(std::string_view typed, std::vector<std::string>& shades) {
  shades = SplitShades(typed);
  if (shades.size() < 2) {
    return Bilingual(
        "\xe6\xbf\x83\xe6\xb7\xa1\xe3\x81\xae\xe3\x82\xbb\xe3\x83\xab\xe3\x82\x92 2 \xe6\x96\x87\xe5\xad\x97\xe4\xbb\xa5\xe4\xb8\x8a\xe5\x85\xa5\xe5\x8a\x9b\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84 (\xe8\x83\x8c\xe6\x99\xaf\xe3\x81\x8c\xe5\x85\x88\xe3\x80\x81\xe6\x96\x87\xe5\xad\x97\xe3\x81\x8c\xe5\xbe\x8c)\xe3\x80\x82",  // 濃淡のセルを 2 文字以上入力してください (背景が先、文字が後)。
        "Shades need at least two cells, blank first and ink last.");
  }
  return std::string();
}

Packing ReadPacking(std::string_view typed) {
  if (typed == "half") return Packing::kHalf;
  if (typed == "quad") return Packing::kQuad;
  if (typed == "braille") return Packing::kBraille;
  return Packing::kNone;
}

}  // namespace tilemo::web
