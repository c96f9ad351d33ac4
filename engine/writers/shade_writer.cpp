/*
 * Turns each pixel's level into a shade through a table of 256 entries that the constructor fills.
 * Sizing and writing walk the same stretches and look up the same entries, so their byte counts
 * agree.
 */
#include "writers/shade_writer.h"

#include <limits>
#include <new>

#include "writers/row_stretches.h"

namespace tilemo {

ShadeWriter::ShadeWriter(std::vector<std::string> shades) : shades_(std::move(shades)) {
  // Runs from 255 down to 0, so the last assignment leaves the lowest level above the first shade:
  // with 4 shades, 64 * 4 / 256 is 1 and 63 gives 0, so the threshold is 64.
  for (std::size_t level = 256; level-- > 0;) {
    shadeOf_[level] = level * shades_.size() / 256;
    if (shadeOf_[level] > 0) threshold_ = static_cast<std::uint8_t>(level);
  }
}

std::size_t ShadeWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  std::uint64_t total = 0;
  const std::uint64_t most = std::numeric_limits<std::size_t>::max();
  ForEachStretch(
      block,
      [&](const std::uint8_t* levels, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) total += shades_[shadeOf_[levels[i]]].size();
        if (total > most) throw std::bad_alloc();
      },
      [&] {
        total += lineEnd.size();
        if (total > most) throw std::bad_alloc();
      });
  return static_cast<std::size_t>(total);
}

void ShadeWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) {
  ForEachStretch(
      block,
      [&](const std::uint8_t* levels, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out.Append(shades_[shadeOf_[levels[i]]]);
      },
      [&] { out.Append(lineEnd); });
}

}  // namespace tilemo
