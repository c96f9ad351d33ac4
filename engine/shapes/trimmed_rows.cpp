/*
 * Ink found by the inner rows is cut to the trim box and given in coordinates that start at the
 * box's corner.
 */
#include "shapes/trimmed_rows.h"

#include <algorithm>

namespace tilemo {

InkBox TrimmedRows::Ink(std::uint8_t threshold) const {
  InkBox box = inner_->Ink(threshold);
  if (box.empty() || box_.empty()) return InkBox();
  box.top = std::max(box.top, box_.top) - box_.top;
  box.bottom = std::min(box.bottom, box_.bottom) - box_.top;
  box.left = std::max(box.left, box_.left) - box_.left;
  box.right = std::min(box.right, box_.right) - box_.left;
  return box;
}

std::unique_ptr<PixelRows> Trimmed(std::unique_ptr<PixelRows> block, std::uint8_t threshold) {
  // Measured before the move below, which leaves block null.
  const InkBox box = block->Ink(threshold);
  return std::make_unique<TrimmedRows>(std::move(block), box);
}

}  // namespace tilemo
