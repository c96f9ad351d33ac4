// The one decoder of the hexadecimal digits in which BDF bitmap rows are written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tilemo {

namespace detail {
constexpr std::array<std::int8_t, 256> MakeHexValues() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
  return values;
}
inline constexpr std::array<std::int8_t, 256> kHexValues = MakeHexValues();
}  // namespace detail

/// The value 0-15 of a hexadecimal digit in either case, or -1 for any other byte.
constexpr int HexDigitValue(char c) { return detail::kHexValues[static_cast<unsigned char>(c)]; }

/// True when every byte of the line is a hexadecimal digit (also for the empty line).
constexpr bool IsHexDigitsOnly(std::string_view line) {
  for (const char c : line) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

}  // namespace tilemo
