// The raster stage: a piece's placed glyphs become pixel rows.
#pragma once

#include <memory>

#include "base/memory_budget.h"
#include "glyphs/placed_glyphs.h"
#include "raster/pixel_rows.h"

namespace tilemo {

/// The pixel rows of a placement, drawn as they are asked for. What the rows keep (the
/// placement, an index of its glyphs) is claimed from the budget.
std::unique_ptr<PixelRows> Rasterize(Placement placement, MemoryBudget& budget);

}  // namespace tilemo
