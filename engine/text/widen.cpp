#include "text/widen.h"

#include <cstddef>

#include "text/cp932.h"
#include "text/cp932_chars.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

// The full-width form of each byte 0x20 (space) to 0x7E, in code page 932. The full-width double
// quote and apostrophe exist only among the vendor additions (FA 57, FA 56), which fonts named by
// JIS X 0208 codes never hold, so the quotes become the JIS X 0208 closing quotes ” and ’ instead.
constexpr const char* kWideAscii[0x7f - 0x20] = {
    "\x81\x40", "\x81\x49", "\x81\x68", "\x81\x94", "\x81\x90", "\x81\x93", "\x81\x95", "\x81\x66",
    "\x81\x69", "\x81\x6a", "\x81\x96", "\x81\x7b", "\x81\x43", "\x81\x7c", "\x81\x44", "\x81\x5e",
    "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53", "\x82\x54", "\x82\x55", "\x82\x56",
    "\x82\x57", "\x82\x58", "\x81\x46", "\x81\x47", "\x81\x83", "\x81\x81", "\x81\x84", "\x81\x48",
    "\x81\x97", "\x82\x60", "\x82\x61", "\x82\x62", "\x82\x63", "\x82\x64", "\x82\x65", "\x82\x66",
    "\x82\x67", "\x82\x68", "\x82\x69", "\x82\x6a", "\x82\x6b", "\x82\x6c", "\x82\x6d", "\x82\x6e",
    "\x82\x6f", "\x82\x70", "\x82\x71", "\x82\x72", "\x82\x73", "\x82\x74", "\x82\x75", "\x82\x76",
    "\x82\x77", "\x82\x78", "\x82\x79", "\x81\x6d", "\x81\x5f", "\x81\x6e", "\x81\x4f", "\x81\x51",
    "\x81\x4d", "\x82\x81", "\x82\x82", "\x82\x83", "\x82\x84", "\x82\x85", "\x82\x86", "\x82\x87",
    "\x82\x88", "\x82\x89", "\x82\x8a", "\x82\x8b", "\x82\x8c", "\x82\x8d", "\x82\x8e", "\x82\x8f",
    "\x82\x90", "\x82\x91", "\x82\x92", "\x82\x93", "\x82\x94", "\x82\x95", "\x82\x96", "\x82\x97",
    "\x82\x98", "\x82\x99", "\x82\x9a", "\x81\x6f", "\x81\x62", "\x81\x70", "\x81\x60",
};

// The full-width form of each half-width katakana byte 0xA1 (｡) to 0xDF (ﾟ); the two marks
// standing alone become ゛ and ゜.
constexpr const char* kWideKana[0xe0 - 0xa1] = {
    "\x81\x42", "\x81\x75", "\x81\x76", "\x81\x41", "\x81\x45", "\x83\x92", "\x83\x40", "\x83\x42",
    "\x83\x44", "\x83\x46", "\x83\x48", "\x83\x83", "\x83\x85", "\x83\x87", "\x83\x62", "\x81\x5b",
    "\x83\x41", "\x83\x43", "\x83\x45", "\x83\x47", "\x83\x49", "\x83\x4a", "\x83\x4c", "\x83\x4e",
    "\x83\x50", "\x83\x52", "\x83\x54", "\x83\x56", "\x83\x58", "\x83\x5a", "\x83\x5c", "\x83\x5e",
    "\x83\x60", "\x83\x63", "\x83\x65", "\x83\x67", "\x83\x69", "\x83\x6a", "\x83\x6b", "\x83\x6c",
    "\x83\x6d", "\x83\x6e", "\x83\x71", "\x83\x74", "\x83\x77", "\x83\x7a", "\x83\x7d", "\x83\x7e",
    "\x83\x80", "\x83\x81", "\x83\x82", "\x83\x84", "\x83\x86", "\x83\x88", "\x83\x89", "\x83\x8a",
    "\x83\x8b", "\x83\x8c", "\x83\x8d", "\x83\x8f", "\x83\x93", "\x81\x4a", "\x81\x4b",
};

constexpr unsigned char kVoicedMark = 0xde;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xdf;  // ﾟ

// In code page 932 the voiced kana follow their plain forms directly (カ 83 4A, ガ 83 4B) and the
// semi-voiced ones one further (ハ 83 6E, バ 83 6F, パ 83 70); ｳﾞ is the one exception.
// Returns the combined form, or an empty string when the pair does not combine.
std::string Combined(unsigned char kana, unsigned char mark) {
  const std::string plain = kWideKana[kana - 0xa1];
  auto shifted = [&plain](int by) {
    std::string combined = plain;
    combined[1] = static_cast<char>(static_cast<unsigned char>(combined[1]) + by);
    return combined;
  };
  const bool kaToTo = kana >= 0xb6 && kana <= 0xc4;  // ｶ to ﾄ
  const bool haToHo = kana >= 0xca && kana <= 0xce;  // ﾊ to ﾎ
  if (mark == kVoicedMark) {
    if (kana == 0xb3) return "\x83\x94";  // ｳﾞ: ヴ
    if (kaToTo || haToHo) return shifted(1);
  } else if (mark == kSemiVoicedMark && haToHo) {
    return shifted(2);
  }
  return std::string();
}

}  // namespace

WidenedText WidenHalfWidth(const std::string& cp932) {
  WidenedText widened;
  std::string& wide = widened.text;
  wide.reserve(cp932.size() * 2);
  std::size_t typed = 0;  // characters of the input passed so far
  for (std::size_t i = 0; i < cp932.size(); ++i, ++typed) {
    widened.typedPosition.push_back(typed);
    const auto byte = static_cast<unsigned char>(cp932[i]);
    if (Cp932CharLength(cp932, i) == 2) {
      wide.append(cp932, i, 2);
      ++i;
    } else if (byte >= 0x20 && byte <= 0x7e) {
      wide += kWideAscii[byte - 0x20];
    } else if (byte >= 0xa1 && byte <= 0xdf) {
      if (i + 1 < cp932.size()) {
        const std::string combined = Combined(byte, static_cast<unsigned char>(cp932[i + 1]));
        if (!combined.empty()) {
          wide += combined;
          ++i;
          ++typed;
          continue;
        }
      }
      wide += kWideKana[byte - 0xa1];
    } else {
      wide += cp932[i];
    }
  }
  return widened;
}

WidenedText WidenHalfWidthUtf8(const std::string& utf8) {
  WidenedText widened;
  std::string run;                  // half-width characters waiting, as their code page 932 bytes
  std::size_t runStart = 0;         // the typed position of the run's first character
  auto flush = [&] {
    if (run.empty()) return;
    const WidenedText wide = WidenHalfWidth(run);
    widened.text += Cp932ToUtf8(wide.text);
    for (const std::size_t position : wide.typedPosition) widened.typedPosition.push_back(runStart + position);
    run.clear();
  };
  std::size_t typed = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++typed) {
    const std::size_t start = pos;
    const char32_t c = NextUtf8(utf8, pos);
    // The characters with a one-byte code page 932 form: ASCII and half-width katakana.
    const bool ascii = c >= 0x20 && c <= 0x7e;
    const bool halfWidthKana = c >= 0xff61 && c <= 0xff9f;
    if (ascii || halfWidthKana) {
      if (run.empty()) runStart = typed;
      run += static_cast<char>(ascii ? c : c - 0xff61 + 0xa1);
      continue;
    }
    flush();
    widened.text.append(utf8, start, pos - start);
    widened.typedPosition.push_back(typed);
  }
  flush();
  return widened;
}

}  // namespace tilemo
