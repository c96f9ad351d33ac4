#include "jis_twins.h"

namespace {

// JIS X 0208 maps each of these characters to one code; Unicode tables differ on which code
// point that is. Code page 932 knows only the second of each pair.
struct Twin {
  wchar_t jis;    ///< the character as the JIS mapping (and a Mac, or the web) writes it
  wchar_t cp932;  ///< the same JIS character as code page 932 writes it
};
constexpr Twin kTwins[] = {
    {L'\u301C', L'\uFF5E'},  // 〜 wave dash → ～ full-width tilde (JIS 2141)
    {L'\u2212', L'\uFF0D'},  // − minus sign → － full-width hyphen-minus (JIS 215D)
    {L'\u2016', L'\u2225'},  // ‖ double vertical line → ∥ parallel to (JIS 2142)
    {L'\u2014', L'\u2015'},  // — em dash → ― horizontal bar (JIS 213D)
    {L'\u00A2', L'\uFFE0'},  // ¢ cent sign → ￠ full-width cent sign (JIS 2171)
    {L'\u00A3', L'\uFFE1'},  // £ pound sign → ￡ full-width pound sign (JIS 2172)
    {L'\u00AC', L'\uFFE2'},  // ¬ not sign → ￢ full-width not sign (JIS 224C)
};

}  // namespace

std::wstring WithCp932Twins(std::wstring text) {
  for (wchar_t& character : text) {
    for (const Twin& twin : kTwins) {
      if (character == twin.jis) {
        character = twin.cp932;
        break;
      }
    }
  }
  return text;
}
