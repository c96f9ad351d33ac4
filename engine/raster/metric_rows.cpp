#include "raster/metric_rows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tilemo {

namespace {

// Each bitmap byte as eight levels, its top bit first: 255 for a set bit, 0 for a clear one.
const std::array<std::uint64_t, 256>& ExpandedBytes() {
  static const std::array<std::uint64_t, 256> table = [] {
    std::array<std::uint64_t, 256> made{};
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint8_t levels[8];
      for (unsigned k = 0; k < 8; ++k) levels[k] = (byte >> (7 - k)) & 1u ? 255 : 0;
      std::memcpy(&made[byte], levels, sizeof levels);
    }
    return made;
  }();
  return table;
}

int BitCount(std::uint8_t byte) {
  int count = 0;
  for (; byte != 0; byte &= static_cast<std::uint8_t>(byte - 1)) ++count;
  return count;
}

std::uint8_t LevelOf(const BitmapGlyph& glyph, int row, int column) {
  if (glyph.coverage.empty()) return glyph.Ink(row, column) ? 255 : 0;
  return glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                        static_cast<std::size_t>(column)];
}

// The box of a glyph's pixels of `threshold` and more within rows [rowFrom, rowTo) and columns
// [columnFrom, columnTo) of its bitmap, in bitmap coordinates.
InkBox GlyphInk(const BitmapGlyph& glyph, std::uint8_t threshold, int rowFrom, int rowTo, int columnFrom,
                int columnTo) {
  InkBox box;
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
  for (int row = rowFrom; row < rowTo; ++row) {
    int first = -1;
    int last = -1;
    if (glyph.coverage.empty()) {
      // A 1-bit glyph's ink is its set bits; whole clear bytes are passed over.
      const std::uint8_t* bits = glyph.bitmap.data() + static_cast<std::size_t>(row) * rowBytes;
      for (int column = columnFrom; column < columnTo;) {
        if (column % 8 == 0 && bits[column / 8] == 0) {
          column += 8;
          continue;
        }
        if ((bits[column / 8] >> (7 - column % 8)) & 1u) {
          if (first < 0) first = column;
          last = column;
        }
        ++column;
      }
    } else {
      for (int column = columnFrom; column < columnTo; ++column) {
        if (LevelOf(glyph, row, column) >= threshold) {
          if (first < 0) first = column;
          last = column;
        }
      }
    }
    if (first < 0) continue;
    InkBox line{static_cast<std::size_t>(row), static_cast<std::size_t>(row) + 1, static_cast<std::size_t>(first),
                static_cast<std::size_t>(last) + 1};
    box.Add(line);
  }
  return box;
}

}  // namespace

PixelRows::~PixelRows() = default;

MetricRows::MetricRows(MetricPlacement placement) : placement_(std::move(placement)) {
  for (const PlacedGlyph& placed : placement_.glyphs) {
    if (placed.glyph->width == 0 || placed.glyph->height == 0) continue;
    lefts_.push_back({placed.pen + placed.glyph->xOffset, &placed});
    widest_ = std::max(widest_, placed.glyph->width);
  }
  std::stable_sort(lefts_.begin(), lefts_.end(), [](const Entry& a, const Entry& b) { return a.left < b.left; });
}

std::size_t MetricRows::height() const {
  return static_cast<std::size_t>(std::max(0, placement_.ascent + placement_.descent));
}

std::size_t MetricRows::width() const { return static_cast<std::size_t>(std::max<std::int64_t>(0, placement_.pen)); }

void MetricRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                      std::uint32_t* drawnBy) const {
  std::memset(levels, 0, count);
  if (drawnBy != nullptr) std::fill(drawnBy, drawnBy + count, kNoDrawer);
  const std::int64_t start = static_cast<std::int64_t>(from);
  const std::int64_t end = start + static_cast<std::int64_t>(count);
  const auto first = std::lower_bound(lefts_.begin(), lefts_.end(), start - widest_ + 1,
                                      [](const Entry& e, std::int64_t value) { return e.left < value; });
  const std::array<std::uint64_t, 256>& expanded = ExpandedBytes();
  for (auto at = first; at != lefts_.end() && at->left < end; ++at) {
    const BitmapGlyph& glyph = *at->placed->glyph;
    const std::int64_t glyphRow = static_cast<std::int64_t>(row) - TopOf(glyph);
    if (glyphRow < 0 || glyphRow >= glyph.height) continue;
    const std::int64_t columnFrom = std::max(start, at->left) - at->left;  // bitmap columns
    const std::int64_t columnTo = std::min(end, at->left + glyph.width) - at->left;
    if (columnFrom >= columnTo) continue;
    std::uint8_t* out = levels + (at->left - start);  // out[c] is bitmap column c
    const std::uint32_t character = at->placed->character;
    if (!glyph.coverage.empty()) {
      const std::uint8_t* coverage = glyph.coverage.data() + glyphRow * glyph.width;
      for (std::int64_t c = columnFrom; c < columnTo; ++c) {
        if (coverage[c] > out[c] || (coverage[c] != 0 && coverage[c] == out[c])) {
          out[c] = coverage[c];
          if (drawnBy != nullptr) drawnBy[at->left - start + c] = character;
        }
      }
      continue;
    }
    const std::uint8_t* bits = glyph.bitmap.data() + glyphRow * ((glyph.width + 7) / 8);
    for (std::int64_t c = columnFrom; c < columnTo;) {
      if (c % 8 == 0 && c + 8 <= columnTo && drawnBy == nullptr) {
        // Eight pixels at once: a set bit makes its level 255, whatever was there.
        const std::uint8_t byte = bits[c / 8];
        if (byte != 0) {
          std::uint64_t now;
          std::memcpy(&now, out + c, sizeof now);
          now |= expanded[byte];
          std::memcpy(out + c, &now, sizeof now);
        }
        c += 8;
        continue;
      }
      if ((bits[c / 8] >> (7 - c % 8)) & 1u) {
        out[c] = 255;
        if (drawnBy != nullptr) drawnBy[at->left - start + c] = character;
      }
      ++c;
    }
  }
}

InkBox MetricRows::Ink(std::uint8_t threshold) const {
  const std::int64_t rows = static_cast<std::int64_t>(height());
  const std::int64_t columns = static_cast<std::int64_t>(width());
  InkBox box;
  // A glyph drawn whole is scanned once however often it is placed.
  const BitmapGlyph* lastGlyph = nullptr;
  InkBox lastBox;
  for (const Entry& entry : lefts_) {
    const BitmapGlyph& glyph = *entry.placed->glyph;
    const std::int64_t top = TopOf(glyph);
    const int rowFrom = static_cast<int>(std::clamp<std::int64_t>(-top, 0, glyph.height));
    const int rowTo = static_cast<int>(std::clamp<std::int64_t>(rows - top, 0, glyph.height));
    const int columnFrom = static_cast<int>(std::clamp<std::int64_t>(-entry.left, 0, glyph.width));
    const int columnTo = static_cast<int>(std::clamp<std::int64_t>(columns - entry.left, 0, glyph.width));
    if (rowFrom >= rowTo || columnFrom >= columnTo) continue;
    const bool whole = rowFrom == 0 && rowTo == glyph.height && columnFrom == 0 && columnTo == glyph.width;
    InkBox own;
    if (whole && &glyph == lastGlyph) {
      own = lastBox;
    } else {
      own = GlyphInk(glyph, threshold, rowFrom, rowTo, columnFrom, columnTo);
      if (whole) {
        lastGlyph = &glyph;
        lastBox = own;
      }
    }
    if (own.empty()) continue;
    box.Add({static_cast<std::size_t>(top + static_cast<std::int64_t>(own.top)),
             static_cast<std::size_t>(top + static_cast<std::int64_t>(own.bottom)),
             static_cast<std::size_t>(entry.left + static_cast<std::int64_t>(own.left)),
             static_cast<std::size_t>(entry.left + static_cast<std::int64_t>(own.right))});
  }
  return box;
}

std::optional<std::uint64_t> MetricRows::InkedPixels() const {
  const std::int64_t rows = static_cast<std::int64_t>(height());
  std::uint64_t inked = 0;
  const BitmapGlyph* previous = nullptr;
  std::uint64_t previousInk = 0;
  for (const PlacedGlyph& placed : placement_.glyphs) {
    const BitmapGlyph& glyph = *placed.glyph;
    if (glyph.advance < 0) return std::nullopt;
    if (glyph.width == 0 || glyph.height == 0) continue;
    const std::int64_t top = TopOf(glyph);
    if (glyph.xOffset < 0 || glyph.xOffset + glyph.width > glyph.advance || top < 0 || top + glyph.height > rows) {
      return std::nullopt;
    }
    if (&glyph != previous) {
      // Ink counted row by row, the padding bits after the last column left out.
      previous = &glyph;
      previousInk = 0;
      const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
      const auto lastMask = static_cast<std::uint8_t>(0xff << ((8 - glyph.width % 8) % 8));
      for (std::size_t row = 0; row < static_cast<std::size_t>(glyph.height); ++row) {
        const std::uint8_t* bits = glyph.bitmap.data() + row * rowBytes;
        for (std::size_t i = 0; i + 1 < rowBytes; ++i) previousInk += static_cast<std::uint64_t>(BitCount(bits[i]));
        previousInk += static_cast<std::uint64_t>(BitCount(bits[rowBytes - 1] & lastMask));
      }
    }
    inked += previousInk;
  }
  return inked;
}

}  // namespace tilemo
