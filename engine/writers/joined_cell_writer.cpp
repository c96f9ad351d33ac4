#include "writers/joined_cell_writer.h"

#include <algorithm>
#include <cstring>

namespace tilemo {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

// Appends a bitmap line as cells (each four pixels, a hexadecimal digit of the line, its table
// entry), cut by TrimBytes, followed by CR LF. The row is claimed from the budget before it is
// drawn, so a row too large for memory ends in std::bad_alloc before it exists.
void AppendCellRow(std::string& rows, const JoinedRow& row, const CellPatternTable& table, std::size_t blankBytes,
                   MemoryBudget& budget) {
  const std::size_t digits = row.pixels / 4;
  auto digit = [&row](std::size_t d) {
    const std::uint8_t byte = row.bits[d / 2];
    return static_cast<std::size_t>(d % 2 == 0 ? byte >> 4 : byte & 0x0f);
  };
  std::size_t rowBytes = 0;
  for (std::size_t d = 0; d < digits; ++d) rowBytes += table[digit(d)].size();
  // The cut only ever shortens the row just drawn, so a short or empty bitmap line cannot eat
  // the previous row and its line break.
  const std::size_t kept = rowBytes - TrimBytes(rowBytes, row.cut, blankBytes);
  budget.Claim(rowBytes + kRowEnd.size());
  const std::size_t rowStart = rows.size();
  // Room for the whole row before the cut, so every entry is copied without a check.
  if (rows.capacity() < rowStart + rowBytes + kRowEnd.size()) {
    rows.reserve(std::max(2 * rows.capacity(), rowStart + rowBytes + kRowEnd.size()));
  }
  rows.resize(rowStart + rowBytes + kRowEnd.size());
  char* out = rows.data() + rowStart;
  for (std::size_t d = 0; d < digits; ++d) {
    const std::string& entry = table[digit(d)];
    std::memcpy(out, entry.data(), entry.size());
    out += entry.size();
  }
  std::memcpy(rows.data() + rowStart + kept, kRowEnd.data(), kRowEnd.size());
  rows.resize(rowStart + kept + kRowEnd.size());
}

}  // namespace

std::size_t TrimBytes(std::size_t rowBytes, std::optional<unsigned long long> cells, std::size_t blankBytes) {
  if (!cells || blankBytes == 0) return 0;
  if (*cells < rowBytes / blankBytes + 1) return std::min<std::size_t>(rowBytes, *cells * blankBytes);
  return rowBytes;
}

const RowLayout& JoinedCellWriter::LayoutOf(const JoinedPlacement& placement) {
  Drawn& drawn = drawn_[placement.glyphs.get()];
  if (!drawn.layout) {
    const std::vector<JoinedGlyph>& glyphs = *placement.glyphs;
    drawn.rows.resize(glyphs.size());
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      for (const JoinedRow& row : glyphs[g].rows) AppendCellRow(drawn.rows[g], row, table_, blankBytes_, budget_);
    }
    drawn.layout = std::make_unique<RowLayout>(drawn.rows);
  }
  return *drawn.layout;
}

std::size_t JoinedCellWriter::Bytes(const JoinedPlacement& placement, std::string_view lineEnd) {
  return LayoutOf(placement).ArtSize(placement.glyphOf.data(), placement.glyphOf.size(), lineEnd);
}

void JoinedCellWriter::Write(const JoinedPlacement& placement, std::string_view lineEnd, SinkWriter& out) {
  LayoutOf(placement).Write(placement.glyphOf.data(), placement.glyphOf.size(), lineEnd, out);
}

std::size_t JoinedCellWriter::TextRows(const JoinedPlacement& placement) {
  return placement.glyphOf.empty() ? 0 : LayoutOf(placement).Lines(placement.glyphOf[0]);
}

}  // namespace tilemo
