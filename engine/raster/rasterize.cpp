#include "raster/rasterize.h"

#include "raster/joined_rows.h"
#include "raster/metric_rows.h"

namespace tilemo {

namespace {

// What a placed character costs the rows that draw it: its placement and its index entry.
constexpr std::size_t kBytesPerPlacedCharacter = sizeof(PlacedGlyph) + 16;

}  // namespace

std::unique_ptr<PixelRows> Rasterize(Placement placement, MemoryBudget& budget) {
  if (auto* metric = std::get_if<MetricPlacement>(&placement)) {
    budget.Claim(metric->glyphs.size() * kBytesPerPlacedCharacter);
    return std::make_unique<MetricRows>(std::move(*metric));
  }
  JoinedPlacement& joined = std::get<JoinedPlacement>(placement);
  budget.Claim(joined.glyphOf.size() * kBytesPerPlacedCharacter);
  return std::make_unique<JoinedRows>(std::move(joined));
}

}  // namespace tilemo
