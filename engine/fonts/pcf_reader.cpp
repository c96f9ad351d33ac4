#include "fonts/pcf_reader.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "files/font_format_error.h"
#include "fonts/font_limits.h"

namespace tilemo {

namespace {

// Table types of the table of contents.
constexpr std::uint32_t kProperties = 1u << 0;
constexpr std::uint32_t kAccelerators = 1u << 1;
constexpr std::uint32_t kMetrics = 1u << 2;
constexpr std::uint32_t kBitmaps = 1u << 3;
constexpr std::uint32_t kEncodings = 1u << 5;
constexpr std::uint32_t kBdfAccelerators = 1u << 8;

// Bits of a table's format word.
constexpr std::uint32_t kGlyphPadMask = 3u << 0;    // rows padded to 1, 2, 4 or 8 bytes
constexpr std::uint32_t kMostSignificantByteFirst = 1u << 2;
constexpr std::uint32_t kMostSignificantBitFirst = 1u << 3;
constexpr std::uint32_t kScanUnitMask = 3u << 4;    // bytes swapped in units of 1, 2, 4 or 8
constexpr std::uint32_t kScanUnit8 = 3u << 4;      // the unit of 8 bytes, which is never swapped

// The format word's high bits name the table's layout; the low byte holds the bits above.
constexpr std::uint32_t kFormatIdMask = 0xFFFFFF00;
constexpr std::uint32_t kDefaultFormat = 0;
constexpr std::uint32_t kCompressedMetrics = 0x100;  // metrics in 5 bytes instead of 12
constexpr std::uint32_t kAcceleratorsWithInkBounds = 0x100;  // accelerators followed by ink bounds

constexpr std::uint32_t kMaxTables = 64;
constexpr std::uint32_t kMaxPropertyStrings = 1u << 20;
constexpr std::uint16_t kNoGlyph = 0xFFFF;
constexpr std::size_t kBlockSize = 4096;

struct Table {
  std::uint32_t type;
  std::uint32_t format;
  std::uint32_t size;
  std::uint32_t offset;
  bool formatRead = false;  // format is the one the table itself begins with
};

const char* TableName(std::uint32_t type) {
  switch (type) {
    case kProperties: return "properties";
    case kAccelerators: return "accelerators";
    case kMetrics: return "metrics";
    case kBitmaps: return "bitmaps";
    case kEncodings: return "encodings";
    case kBdfAccelerators: return "BDF accelerators";
    default: return "unknown";
  }
}

// Whether the table's format names a layout of its type that fonts are written in; any other
// is refused, as the X server and FreeType do, rather than read as if it were the default.
bool KnownFormat(const Table& table) {
  const std::uint32_t id = table.format & kFormatIdMask;
  switch (table.type) {
    case kMetrics: return id == kDefaultFormat || id == kCompressedMetrics;
    case kAccelerators:
    case kBdfAccelerators: return id == kDefaultFormat || id == kAcceleratorsWithInkBounds;
    default: return id == kDefaultFormat;
  }
}

// One glyph's metrics as PCF stores them.
struct PcfMetrics {
  int leftBearing = 0;
  int rightBearing = 0;
  int advance = 0;
  int ascent = 0;
  int descent = 0;
};

class PcfReader {
 public:
  PcfReader(SeekableSource& source, const std::string& path, MemoryBudget& budget)
      : source_(source), path_(path), budget_(budget) {}

  FontHeader ReadHeader();
  void ReadGlyphs(const std::vector<std::uint32_t>& wanted, std::vector<FoundGlyph>& found);

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw FontFormatError(path_, reason); }

  // Exactly `size` bytes at `offset` of the table (offset counted from the table's start).
  void ReadTable(const Table& table, std::uint64_t offset, void* out, std::size_t size);
  std::uint32_t Int32(const Table& table, std::uint64_t offset);
  std::uint16_t Int16(const Table& table, std::uint64_t offset);
  // The table of a type, its format read on first use; none when the font lacks it.
  const Table* Find(std::uint32_t type);
  const Table& Need(std::uint32_t type);
  bool BigEndian(const Table& table) const { return (table.format & kMostSignificantByteFirst) != 0; }

  void ReadProperties(const Table& table);
  PcfMetrics ReadMetrics(std::uint32_t index);
  BitmapGlyph ReadBitmap(std::uint32_t code, const PcfMetrics& metrics, std::uint32_t offset);

  SeekableSource& source_;
  const std::string& path_;
  MemoryBudget& budget_;
  std::uint64_t position_ = 0;  // where the source stands
  std::vector<char> block_;     // the bytes last read, from blockStart_ on
  std::uint64_t blockStart_ = 0;
  std::vector<Table> tables_;
  FontHeader header_;
  std::uint32_t glyphCount_ = 0;
};

void PcfReader::ReadTable(const Table& table, std::uint64_t offset, void* out, std::size_t size) {
  if (offset + size > table.size) {
    Fail(std::string("the ") + TableName(table.type) + " table is shorter than its content");
  }
  // An empty glyph's bitmap: nothing to read, and `out` may be an empty vector's null data.
  if (size == 0) return;
  const std::uint64_t at = std::uint64_t{table.offset} + offset;
  if (at < blockStart_ || at + size > blockStart_ + block_.size()) {
    // Reads come a few bytes at a time, mostly near one another: each goes through a block.
    if (at != position_) source_.Seek(at);
    block_.resize(std::max(size, kBlockSize));
    const std::size_t got = ReadFully(source_, block_.data(), block_.size());
    block_.resize(got);
    blockStart_ = at;
    position_ = at + got;
    if (got < size) {
      if (table.type == 0) Fail("the PCF header is cut off by the end of the file");
      Fail(std::string("the ") + TableName(table.type) + " table " +
           (got == 0 && offset == 0 ? "lies past the end of the file" : "is cut off by the end of the file"));
    }
  }
  std::memcpy(out, block_.data() + (at - blockStart_), size);
}

std::uint32_t PcfReader::Int32(const Table& table, std::uint64_t offset) {
  unsigned char b[4];
  ReadTable(table, offset, b, 4);
  return Read32(b, BigEndian(table));
}

std::uint16_t PcfReader::Int16(const Table& table, std::uint64_t offset) {
  unsigned char b[2];
  ReadTable(table, offset, b, 2);
  return Read16(b, BigEndian(table));
}

const Table* PcfReader::Find(std::uint32_t type) {
  for (Table& table : tables_) {
    if (table.type != type) continue;
    if (!table.formatRead) {
      // Each table begins with its format again, always least significant byte first; the
      // one inside the table is the one that counts.
      table.format = Int32(Table{type, 0, table.size, table.offset, true}, 0);
      table.formatRead = true;
      if (!KnownFormat(table)) Fail(std::string("the PCF font's ") + TableName(type) + " table is of an unknown format");
    }
    return &table;
  }
  return nullptr;
}

const Table& PcfReader::Need(std::uint32_t type) {
  const Table* table = Find(type);
  if (table == nullptr) Fail(std::string("the PCF font has no ") + TableName(type) + " table");
  return *table;
}

void PcfReader::ReadProperties(const Table& table) {
  const std::uint32_t count = Int32(table, 4);
  if (count > font_limits::kMaxProperties) Fail("the PCF font declares too many properties");
  // Each property: the offset of its name, whether its value is a string, the value.
  const std::size_t entriesSize = std::size_t{count} * 9;
  const std::size_t padding = (count & 3) ? 4 - (count & 3) : 0;
  const std::uint32_t stringsSize = Int32(table, 8 + entriesSize + padding);
  if (stringsSize > kMaxPropertyStrings) Fail("the PCF font's property strings exceed 1 MiB");
  budget_.Claim(entriesSize + stringsSize);
  std::string entries(entriesSize, '\0');
  ReadTable(table, 8, entries.data(), entriesSize);
  std::string strings(stringsSize, '\0');
  ReadTable(table, 8 + entriesSize + padding + 4, strings.data(), stringsSize);
  auto value32 = [&](std::size_t at) {
    return Read32(reinterpret_cast<const unsigned char*>(entries.data() + at), BigEndian(table));
  };
  auto text = [&](std::uint32_t offset) -> std::string {
    if (offset >= strings.size()) Fail("a PCF property names a string past the end of its strings");
    const std::size_t end = strings.find('\0', offset);
    return strings.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
  };
  bool haveAscent = false;
  bool haveDescent = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string name = text(value32(std::size_t{i} * 9));
    const bool isString = entries[std::size_t{i} * 9 + 4] != 0;
    const std::uint32_t value = value32(std::size_t{i} * 9 + 5);
    const auto number = static_cast<std::int32_t>(value);
    if (name == "CHARSET_REGISTRY" && isString) {
      header_.charsetRegistry = text(value);
    } else if (name == "CHARSET_ENCODING" && isString) {
      header_.charsetEncoding = text(value);
    } else if (name == "FONT_ASCENT" && !isString) {
      header_.ascent = number;
      haveAscent = true;
    } else if (name == "FONT_DESCENT" && !isString) {
      header_.descent = number;
      haveDescent = true;
    } else if (name == "PIXEL_SIZE" && !isString) {
      header_.pixelSize = number;
    }
  }
  // The accelerators hold the same ascent and descent for fonts without the properties. The
  // plain ones come first: they lie near the top of the file, while the BDF ones usually come
  // last, and reaching them in a compressed font means inflating all of it.
  if (!haveAscent || !haveDescent) {
    const Table* accelerators = Find(kAccelerators);
    if (accelerators == nullptr) accelerators = Find(kBdfAccelerators);
    if (accelerators != nullptr) {
      // After the format: eight flag bytes, then the ascent and the descent.
      if (!haveAscent) header_.ascent = static_cast<std::int32_t>(Int32(*accelerators, 12));
      if (!haveDescent) header_.descent = static_cast<std::int32_t>(Int32(*accelerators, 16));
    }
  }
}

FontHeader PcfReader::ReadHeader() {
  // The file's own header is little-endian: "\1fcp", the table count, then the tables.
  const Table file{0, 0, 0xFFFFFFFFu, 0, true};
  unsigned char magic[4];
  ReadTable(file, 0, magic, 4);
  if (std::memcmp(magic, "\1fcp", 4) != 0) Fail("not a PCF font");
  const std::uint32_t count = Int32(file, 4);
  if (count == 0 || count > kMaxTables) Fail("the PCF font's table of contents is malformed");
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 8 + std::uint64_t{i} * 16;
    Table table{Int32(file, at), Int32(file, at + 4), Int32(file, at + 8), Int32(file, at + 12), false};
    if (table.size < 4) Fail(std::string("the PCF font's ") + TableName(table.type) + " table is too small");
    tables_.push_back(table);
  }
  std::sort(tables_.begin(), tables_.end(), [](const Table& a, const Table& b) { return a.offset < b.offset; });

  ReadProperties(Need(kProperties));
  const Table& metrics = Need(kMetrics);
  glyphCount_ = metrics.format & kCompressedMetrics ? Int16(metrics, 4) : Int32(metrics, 4);
  if (glyphCount_ > font_limits::kMaxGlyphs) Fail("the PCF font declares too many glyphs");
  header_.format = FontFormat::kPcf;
  header_.glyphCount = glyphCount_;
  // Checked before they are added up: the properties may hold any 32-bit values.
  CheckFontMetrics(path_, header_.ascent, header_.descent, header_.pixelSize);
  if (header_.pixelSize == 0) header_.pixelSize = header_.ascent + header_.descent;
  return header_;
}

PcfMetrics PcfReader::ReadMetrics(std::uint32_t index) {
  const Table& table = Need(kMetrics);
  PcfMetrics metrics;
  if (table.format & kCompressedMetrics) {
    // Five bytes, each the value plus 0x80.
    unsigned char b[5];
    ReadTable(table, 6 + std::uint64_t{index} * 5, b, 5);
    metrics = {b[0] - 0x80, b[1] - 0x80, b[2] - 0x80, b[3] - 0x80, b[4] - 0x80};
  } else {
    const std::uint64_t at = 8 + std::uint64_t{index} * 12;
    auto value = [&](int field) { return static_cast<int>(static_cast<std::int16_t>(Int16(table, at + 2 * field))); };
    metrics = {value(0), value(1), value(2), value(3), value(4)};
  }
  // A right bearing left of the left one, or a descent below the ascent, gives a bitmap of
  // negative size: that glyph alone is taken as empty, advance and all, as FreeType takes it.
  if (metrics.rightBearing < metrics.leftBearing || metrics.ascent + metrics.descent < 0) return PcfMetrics{};
  return metrics;
}

BitmapGlyph PcfReader::ReadBitmap(std::uint32_t code, const PcfMetrics& metrics, std::uint32_t offset) {
  const Table& table = Need(kBitmaps);
  BitmapGlyph glyph;
  glyph.width = metrics.rightBearing - metrics.leftBearing;
  glyph.height = metrics.ascent + metrics.descent;
  glyph.xOffset = metrics.leftBearing;
  glyph.yOffset = -metrics.descent;
  glyph.advance = metrics.advance;
  CheckGlyphLimits(path_, glyph, code);
  const std::size_t pad = std::size_t{1} << (table.format & kGlyphPadMask);
  const std::uint32_t unitBits = table.format & kScanUnitMask;
  const std::size_t unit = std::size_t{1} << (unitBits >> 4);
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
  const std::size_t storedRowBytes = (rowBytes + pad - 1) / pad * pad;
  const std::size_t storedSize = storedRowBytes * static_cast<std::size_t>(glyph.height);
  budget_.Claim(storedSize + rowBytes * static_cast<std::size_t>(glyph.height) + sizeof(FoundGlyph));
  std::vector<std::uint8_t> stored(storedSize);
  const std::uint64_t dataStart = 8 + std::uint64_t{glyphCount_} * 4 + 16;
  ReadTable(table, dataStart + offset, stored.data(), storedSize);
  // Bytes come in scan units in the table's byte order and bits in its bit order: put each
  // unit's bytes in reading order, then each byte's leftmost pixel in its top bit. The units
  // run across the glyph's whole bitmap from its first byte, not row by row: a row padded to
  // fewer bytes than a unit (bdftopcf -p1 -u4) shares its units with the next row. A last
  // unit cut short by the glyph's end stays as it is, and units of 8 bytes are never swapped:
  // the X server and FreeType read them so, and bdftopcf cannot write them.
  const bool msbFirst = (table.format & kMostSignificantBitFirst) != 0;
  if (BigEndian(table) != msbFirst && unit > 1 && unitBits != kScanUnit8) {
    for (std::size_t at = 0; at + unit <= stored.size(); at += unit) std::reverse(&stored[at], &stored[at] + unit);
  }
  glyph.bitmap.resize(rowBytes * static_cast<std::size_t>(glyph.height));
  for (int row = 0; row < glyph.height; ++row) {
    for (std::size_t i = 0; i < rowBytes; ++i) {
      std::uint8_t byte = stored[static_cast<std::size_t>(row) * storedRowBytes + i];
      if (!msbFirst) {
        byte = static_cast<std::uint8_t>((byte * 0x0202020202ull & 0x010884422010ull) % 1023);
      }
      glyph.bitmap[static_cast<std::size_t>(row) * rowBytes + i] = byte;
    }
    if (glyph.width % 8 != 0) {
      glyph.bitmap[static_cast<std::size_t>(row) * rowBytes + rowBytes - 1] &=
          static_cast<std::uint8_t>(0xFF << (8 - glyph.width % 8));
    }
  }
  return glyph;
}

void PcfReader::ReadGlyphs(const std::vector<std::uint32_t>& wanted, std::vector<FoundGlyph>& found) {
  // The encodings table: the code ranges, then a glyph index for every code in them.
  const Table& encodings = Need(kEncodings);
  const int firstCell = static_cast<std::int16_t>(Int16(encodings, 4));
  const int lastCell = static_cast<std::int16_t>(Int16(encodings, 6));
  const int firstRow = static_cast<std::int16_t>(Int16(encodings, 8));
  const int lastRow = static_cast<std::int16_t>(Int16(encodings, 10));
  if (firstCell < 0 || lastCell > 255 || firstRow < 0 || lastRow > 255) {
    Fail("the PCF font's encodings table has ranges beyond a byte");
  }
  struct Wanted {
    std::uint32_t code;
    std::uint32_t index;
  };
  std::vector<Wanted> indices;
  for (const std::uint32_t code : wanted) {
    const int row = static_cast<int>(code >> 8);
    const int cell = static_cast<int>(code & 0xFF);
    if (code > 0xFFFF || row < firstRow || row > lastRow || cell < firstCell || cell > lastCell) continue;
    const std::uint64_t slot =
        static_cast<std::uint64_t>(row - firstRow) * static_cast<std::uint64_t>(lastCell - firstCell + 1) +
        static_cast<std::uint64_t>(cell - firstCell);
    const std::uint16_t index = Int16(encodings, 14 + slot * 2);
    if (index == kNoGlyph) continue;
    if (index >= glyphCount_) Fail("the PCF font's encodings point past its last glyph");
    indices.push_back({code, index});
  }
  if (indices.empty()) return;
  // Metrics, the bitmap offsets and the bitmaps, each in ascending glyph order.
  std::sort(indices.begin(), indices.end(), [](const Wanted& a, const Wanted& b) { return a.index < b.index; });
  std::vector<PcfMetrics> metrics;
  metrics.reserve(indices.size());
  for (const Wanted& w : indices) metrics.push_back(ReadMetrics(w.index));
  const Table& bitmaps = Need(kBitmaps);
  if (Int32(bitmaps, 4) != glyphCount_) Fail("the PCF font's bitmaps and metrics count different glyphs");
  std::vector<std::uint32_t> offsets;
  offsets.reserve(indices.size());
  for (const Wanted& w : indices) offsets.push_back(Int32(bitmaps, 8 + std::uint64_t{w.index} * 4));
  std::vector<std::size_t> order(indices.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
  for (const std::size_t i : order) {
    found.push_back({indices[i].code, ReadBitmap(indices[i].code, metrics[i], offsets[i])});
  }
}

}  // namespace

FontHeader ReadPcfHeader(SeekableSource& source, const std::string& path, MemoryBudget& budget) {
  PcfReader reader(source, path, budget);
  return reader.ReadHeader();
}

BitmapFont ReadPcf(SeekableSource& source, const std::string& path, const WantedCodes& wanted,
                    MemoryBudget& budget) {
  PcfReader reader(source, path, budget);
  return ReadWantedGlyphs(reader, wanted);
}

}  // namespace tilemo
