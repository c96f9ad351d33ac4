/*
 * These wrappers answer requests for pixels by translating coordinates and asking the inner rows,
 * holding no art of their own. One maps a stretch down to the smaller inner art and repeats what
 * it gets; the other fills the stretch with blank and overlays the part that the inner art covers.
 * A null drawnBy is passed on as null, so drawers are worked out only when wanted.
 */
#include "shapes/scaled_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tilemo {

void ScaledRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                      std::uint32_t* drawnBy) const {
  // The inner pixels under the stretch, each written scale times.
  const std::size_t first = from / scale_;
  // Inclusive, so count must be at least 1. With scale 3, from 4 and count 5, pixels 4 to 8 need
  // inner pixels 1 and 2, written twice and three times.
  const std::size_t last = (from + count - 1) / scale_;
  std::vector<std::uint8_t> innerLevels(last - first + 1);
  std::vector<std::uint32_t> innerDrawers(drawnBy == nullptr ? 0 : last - first + 1);
  inner_->Fill(row / scale_, first, last - first + 1, innerLevels.data(), drawnBy == nullptr ? nullptr : innerDrawers.data());
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = (from + i) / scale_ - first;
    levels[i] = innerLevels[at];
    if (drawnBy != nullptr) drawnBy[i] = innerDrawers[at];
  }
}

InkBox ScaledRows::Ink(std::uint8_t threshold) const {
  InkBox box = inner_->Ink(threshold);
  return {box.top * scale_, box.bottom * scale_, box.left * scale_, box.right * scale_};
}

void PaddedRows::Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
                      std::uint32_t* drawnBy) const {
  std::memset(levels, 0, count);
  if (drawnBy != nullptr) std::fill(drawnBy, drawnBy + count, kNoDrawer);
  const std::size_t innerWidth = inner_->width();
  const std::size_t begin = std::max(from, left_);
  const std::size_t end = std::min(from + count, left_ + innerWidth);
  if (begin >= end) return;
  inner_->Fill(row, begin - left_, end - begin, levels + (begin - from),
               drawnBy == nullptr ? nullptr : drawnBy + (begin - from));
}

InkBox PaddedRows::Ink(std::uint8_t threshold) const {
  InkBox box = inner_->Ink(threshold);
  // An empty box goes back unshifted, since it has no place to move.
  if (box.empty()) return box;
  return {box.top, box.bottom, box.left + left_, box.right + left_};
}

}  // namespace tilemo
