// The Shift-JIS check, the conversion and the glyph keys with arbitrary text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/shift_jis.h"

namespace {

bool IsKey(const std::string& key) {
  if (key.size() != 4) return false;
  for (const char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Keys of any bytes are four lowercase hex digits, never more than two per byte can give.
  for (const auto& key : tilemo::MakeGlyphKeys(text)) {
    if (!IsKey(key)) std::abort();
  }
  if (tilemo::MakeGlyphKeys(text).size() > text.size() / 2) std::abort();

  // The conversion keeps the length whatever it is given.
  std::string any = text;
  tilemo::ShiftJisToJis(any);
  if (any.size() != text.size()) std::abort();

  if (!tilemo::IsFullWidthText(text)) return 0;
  // Full-width text: even length, every byte a pair of the accepted ranges.
  if (text.empty() || text.size() % 2 != 0) std::abort();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) std::abort();
    if (trail < 0x40 || trail > 0xFC || trail == 0x7F) std::abort();
  }
  std::string jis = text;
  tilemo::ShiftJisToJis(jis);
  if (jis.size() != text.size()) std::abort();
  for (const char c : jis) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E) std::abort();
  }
  const auto keys = tilemo::MakeGlyphKeys(jis);
  if (keys.size() != text.size() / 2) std::abort();
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const unsigned char row = static_cast<unsigned char>(jis[2 * i]);
    const unsigned char cell = static_cast<unsigned char>(jis[2 * i + 1]);
    const std::string expected{kDigits[row >> 4], kDigits[row & 15], kDigits[cell >> 4],
                               kDigits[cell & 15]};
    if (keys[i] != expected) std::abort();
  }
  return 0;
}
