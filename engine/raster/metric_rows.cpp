#include "raster/metric_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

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

// ORs n bits of src, from bit s on, into dst from bit d on (the leftmost pixel in the top bit
// of each byte). src is read only within the bytes that hold those bits.
void OrBits(std::uint8_t* dst, std::size_t d, const std::uint8_t* src, std::size_t s, std::size_t n) {
  if (d % 8 == 0 && s % 8 == 0) {
    // Both on byte boundaries, as glyphs of whole-byte advances are: a byte at a time.
    dst += d / 8;
    src += s / 8;
    for (; n >= 8; n -= 8) *dst++ |= *src++;
    if (n > 0) *dst |= static_cast<std::uint8_t>(*src & (0xff00u >> n));
    return;
  }
  const std::size_t srcEnd = (s + n + 7) / 8;  // one past the last source byte read
  while (n > 0) {
    const std::size_t take = std::min<std::size_t>(8, n);
    // The next `take` bits of src at the top of a byte.
    const std::size_t byte = s / 8;
    unsigned wide = static_cast<unsigned>(src[byte]) << 8;
    if (byte + 1 < srcEnd) wide |= src[byte + 1];
    unsigned value = (wide << (s % 8)) >> 8 & 0xffu;
    value &= 0xffu << (8 - take) & 0xffu;
    dst[d / 8] |= static_cast<std::uint8_t>(value >> (d % 8));
    if (d % 8 != 0 && d % 8 + take > 8) dst[d / 8 + 1] |= static_cast<std::uint8_t>(value << (8 - d % 8));
    s += take;
    d += take;
    n -= take;
  }
}

// The set bits of a word, without a processor's own count (which the baseline x86-64 lacks).
std::uint64_t WordBitsSet(std::uint64_t word) {
  word = word - ((word >> 1) & 0x5555555555555555ull);
  word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
  word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return (word * 0x0101010101010101ull) >> 56;
}

std::uint64_t BitsSet(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t set = 0;
  for (; count >= 8; bytes += 8, count -= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    set += WordBitsSet(word);
  }
  for (; count > 0; ++bytes, --count) set += WordBitsSet(*bytes);
  return set;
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

MetricRows::MetricRows(MetricPlacement placement)
    : ascent_(placement.ascent),
      height_(static_cast<std::size_t>(std::max(0, placement.ascent + placement.descent))),
      width_(static_cast<std::size_t>(std::max<std::int64_t>(0, placement.pen))) {
  const std::int64_t rows = static_cast<std::int64_t>(height_);
  lefts_.reserve(placement.glyphs.size());
  for (const PlacedGlyph& placed : placement.glyphs) {
    const BitmapGlyph& glyph = *placed.glyph;
    if (glyph.advance < 0) contained_ = false;
    if (glyph.width == 0 || glyph.height == 0) continue;
    const std::int64_t top = TopOf(glyph);
    if (glyph.xOffset < 0 || glyph.xOffset + glyph.width > glyph.advance || top < 0 || top + glyph.height > rows) {
      contained_ = false;
    }
    lefts_.push_back({placed.pen + glyph.xOffset, &glyph, glyph.bitmap.data(), static_cast<std::int32_t>(top),
                      placed.character});
    widest_ = std::max(widest_, glyph.width);
  }
  std::stable_sort(lefts_.begin(), lefts_.end(), [](const Entry& a, const Entry& b) { return a.left < b.left; });
}

std::size_t MetricRows::height() const { return height_; }

std::size_t MetricRows::width() const { return width_; }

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
    const BitmapGlyph& glyph = *at->glyph;
    const std::int64_t glyphRow = static_cast<std::int64_t>(row) - at->top;
    if (glyphRow < 0 || glyphRow >= glyph.height) continue;
    const std::int64_t columnFrom = std::max(start, at->left) - at->left;  // bitmap columns
    const std::int64_t columnTo = std::min(end, at->left + glyph.width) - at->left;
    if (columnFrom >= columnTo) continue;
    std::uint8_t* out = levels + (at->left - start);  // out[c] is bitmap column c
    const std::uint32_t character = at->character;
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

void MetricRows::FillInk(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* bits) const {
  // A grey glyph's bitmap holds its pixels of kInkLevel and more, so every glyph's ink is its
  // bitmap, ORed in a byte at a time.
  std::memset(bits, 0, (count + 7) / 8);
  const std::int64_t start = static_cast<std::int64_t>(from);
  const std::int64_t end = start + static_cast<std::int64_t>(count);
  const std::int64_t at = static_cast<std::int64_t>(row);
  const auto first = std::lower_bound(lefts_.begin(), lefts_.end(), start - widest_ + 1,
                                      [](const Entry& e, std::int64_t value) { return e.left < value; });
  for (auto entry = first; entry != lefts_.end() && entry->left < end; ++entry) {
    const std::int64_t glyphRow = at - entry->top;
    const int height = entry->glyph->height;
    if (glyphRow < 0 || glyphRow >= height) continue;
    const int width = entry->glyph->width;
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    const std::uint8_t* glyphBits = entry->bits + static_cast<std::size_t>(glyphRow) * rowBytes;
    const std::int64_t offset = entry->left - start;
    if (offset >= 0 && offset % 8 == 0 && entry->left + width <= end) {
      // The whole row on a byte boundary, as glyphs of whole-byte advances are.
      std::uint8_t* to = bits + offset / 8;
      const std::size_t whole = static_cast<std::size_t>(width) / 8;
      for (std::size_t i = 0; i < whole; ++i) to[i] |= glyphBits[i];
      if (width % 8 != 0) to[whole] |= static_cast<std::uint8_t>(glyphBits[whole] & (0xff00u >> (width % 8)));
      continue;
    }
    const std::int64_t columnFrom = std::max<std::int64_t>(0, -offset);  // bitmap columns
    const std::int64_t columnTo = std::min<std::int64_t>(width, end - entry->left);
    if (columnFrom >= columnTo) continue;
    OrBits(bits, static_cast<std::size_t>(offset + columnFrom), glyphBits, static_cast<std::size_t>(columnFrom),
           static_cast<std::size_t>(columnTo - columnFrom));
  }
}

InkBox MetricRows::Ink(std::uint8_t threshold) const {
  const std::int64_t rows = static_cast<std::int64_t>(height());
  const std::int64_t columns = static_cast<std::int64_t>(width());
  InkBox box;
  // A glyph drawn whole is scanned once however often it is placed.
  std::unordered_map<const BitmapGlyph*, InkBox> wholeBoxes;
  for (const Entry& entry : lefts_) {
    const BitmapGlyph& glyph = *entry.glyph;
    const std::int64_t top = entry.top;
    const int rowFrom = static_cast<int>(std::clamp<std::int64_t>(-top, 0, glyph.height));
    const int rowTo = static_cast<int>(std::clamp<std::int64_t>(rows - top, 0, glyph.height));
    const int columnFrom = static_cast<int>(std::clamp<std::int64_t>(-entry.left, 0, glyph.width));
    const int columnTo = static_cast<int>(std::clamp<std::int64_t>(columns - entry.left, 0, glyph.width));
    if (rowFrom >= rowTo || columnFrom >= columnTo) continue;
    const bool whole = rowFrom == 0 && rowTo == glyph.height && columnFrom == 0 && columnTo == glyph.width;
    InkBox own;
    if (!whole) {
      own = GlyphInk(glyph, threshold, rowFrom, rowTo, columnFrom, columnTo);
    } else {
      const auto known = wholeBoxes.find(&glyph);
      own = known != wholeBoxes.end() ? known->second
                                      : wholeBoxes.emplace(&glyph, GlyphInk(glyph, threshold, 0, glyph.height, 0, glyph.width))
                                            .first->second;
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
  if (!contained_) return std::nullopt;
  std::uint64_t inked = 0;
  // Each glyph counted once however often it is placed; a line's glyphs take turns. A short
  // line's few glyphs are looked up in a list, a long line's in a map.
  std::vector<std::pair<const BitmapGlyph*, std::uint64_t>> few;
  std::unordered_map<const BitmapGlyph*, std::uint64_t> many;
  constexpr std::size_t kMostInList = 16;
  const BitmapGlyph* previous = nullptr;
  std::uint64_t previousInk = 0;
  for (const Entry& entry : lefts_) {
    const BitmapGlyph& glyph = *entry.glyph;
    if (&glyph == previous) {
      inked += previousInk;
      continue;
    }
    previous = &glyph;
    const std::uint64_t* known = nullptr;
    for (const auto& [counted, ink] : few) {
      if (counted == &glyph) known = &ink;
    }
    if (known == nullptr && few.size() == kMostInList) {
      const auto found = many.find(&glyph);
      if (found != many.end()) known = &found->second;
    }
    if (known != nullptr) {
      previousInk = *known;
    } else {
      const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
      if (glyph.width % 8 == 0) {
        previousInk = BitsSet(glyph.bitmap.data(), glyph.bitmap.size());
      } else {
        // Row by row, the padding bits after the last column left out.
        previousInk = 0;
        const auto lastMask = static_cast<std::uint8_t>(0xff << (8 - glyph.width % 8));
        for (std::size_t row = 0; row < static_cast<std::size_t>(glyph.height); ++row) {
          const std::uint8_t* bits = glyph.bitmap.data() + row * rowBytes;
          previousInk += BitsSet(bits, rowBytes - 1);
          previousInk += WordBitsSet(bits[rowBytes - 1] & lastMask);
        }
      }
      if (few.size() < kMostInList) {
        few.emplace_back(&glyph, previousInk);
      } else {
        many.emplace(&glyph, previousInk);
      }
    }
    inked += previousInk;
  }
  return inked;
}

}  // namespace tilemo
