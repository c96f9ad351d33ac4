/*
 * Answers three separate questions about a character in vertical text: which code point is its
 * vertical form, whether it turns, and whether it moves to the upper right. Each answer depends on
 * the code point alone, so the caller has to find out what the font can draw. The answers can
 * overlap: U+3001 has a vertical form and also moves, while U+FF1A has a form but neither turns
 * nor moves.
 */
#include "text/vertical_forms.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tilemo {

namespace {

// Each character that has a vertical presentation form, in order, and that form.
constexpr std::pair<char32_t, char32_t> kVerticalForms[] = {
    {U'\u2013', U'\uFE32'},  // – en dash
    {U'\u2014', U'\uFE31'},  // — em dash
    {U'\u2025', U'\uFE30'},  // ‥
    {U'\u2026', U'\uFE19'},  // …
    {U'\u3001', U'\uFE11'},  // 、
    {U'\u3002', U'\uFE12'},  // 。
    {U'\u3008', U'\uFE3F'},  // 〈
    {U'\u3009', U'\uFE40'},  // 〉
    {U'\u300A', U'\uFE3D'},  // 《
    {U'\u300B', U'\uFE3E'},  // 》
    {U'\u300C', U'\uFE41'},  // 「
    {U'\u300D', U'\uFE42'},  // 」
    {U'\u300E', U'\uFE43'},  // 『
    {U'\u300F', U'\uFE44'},  // 』
    {U'\u3010', U'\uFE3B'},  // 【
    {U'\u3011', U'\uFE3C'},  // 】
    {U'\u3014', U'\uFE39'},  // 〔
    {U'\u3015', U'\uFE3A'},  // 〕
    {U'\u3016', U'\uFE17'},  // 〖
    {U'\u3017', U'\uFE18'},  // 〗
    {U'\uFF01', U'\uFE15'},  // ！
    {U'\uFF08', U'\uFE35'},  // （
    {U'\uFF09', U'\uFE36'},  // ）
    {U'\uFF0C', U'\uFE10'},  // ，
    {U'\uFF1A', U'\uFE13'},  // ：
    {U'\uFF1B', U'\uFE14'},  // ；
    {U'\uFF1F', U'\uFE16'},  // ？
    {U'\uFF3B', U'\uFE47'},  // ［
    {U'\uFF3D', U'\uFE48'},  // ］
    {U'\uFF3F', U'\uFE33'},  // ＿
    {U'\uFF5B', U'\uFE37'},  // ｛
    {U'\uFF5D', U'\uFE38'},  // ｝
};

}  // namespace

char32_t VerticalPresentationForm(char32_t c) {
  // The binary search needs the table in ascending order of its first members; an entry out of
  // place may not be found. It stops at the first entry not below c, so U+2015 lands on U+2025,
  // and the equality test then turns that into 0.
  const auto at = std::lower_bound(std::begin(kVerticalForms), std::end(kVerticalForms), c,
                                   [](const std::pair<char32_t, char32_t>& entry, char32_t value) { return entry.first < value; });
  return at != std::end(kVerticalForms) && at->first == c ? at->second : 0;
}

bool TurnsInVerticalText(char32_t c) {
  switch (c) {
    // The ASCII brackets, the hyphens, U+2015, the long vowel mark and the wave dashes have no
    // entry in kVerticalForms, so turning is the only adjustment offered for them here.
    case U'(': case U')': case U'[': case U']': case U'{': case U'}': case U'<': case U'>':
    case U'-': case U'\u2010': case U'\u2013': case U'\u2014': case U'\u2015': case U'\u2025': case U'\u2026':
    case U'\u30FC': case U'\u301C': case U'\uFF5E': case U'\uFF0D':
      return true;
    default:
      break;
  }
  // The CJK brackets 〈 to 〛 and the full-width ones, which have vertical forms.
  if (c >= U'\u3008' && c <= U'\u301B') return true;
  // The full-width < and > turn too, although the table has no form for them.
  return c == U'\uFF08' || c == U'\uFF09' || c == U'\uFF3B' || c == U'\uFF3D' || c == U'\uFF5B' || c == U'\uFF5D' ||
         c == U'\uFF1C' || c == U'\uFF1E';
}

bool SetsUpperRightInVerticalText(char32_t c) {
  switch (c) {
    // U+FF0E has no vertical form in the table, so this is its only adjustment. Half-width forms
    // such as U+FF67 are not listed and give false.
    case U'\u3001': case U'\u3002': case U'\uFF0C': case U'\uFF0E':
    // The small hiragana and katakana.
    case U'\u3041': case U'\u3043': case U'\u3045': case U'\u3047': case U'\u3049': case U'\u3063':
    case U'\u3083': case U'\u3085': case U'\u3087': case U'\u308E': case U'\u3095': case U'\u3096':
    case U'\u30A1': case U'\u30A3': case U'\u30A5': case U'\u30A7': case U'\u30A9': case U'\u30C3':
    case U'\u30E3': case U'\u30E5': case U'\u30E7': case U'\u30EE': case U'\u30F5': case U'\u30F6':
      return true;
    default:
      return false;
  }
}

}  // namespace tilemo
