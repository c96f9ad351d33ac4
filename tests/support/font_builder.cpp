/*
 * Writes a font description as BDF text or a PCF binary, and wraps bytes as gzip, all in memory.
 * Both font writers turn picture rows into bits with RowBits; MakePcf then pads and reorders those
 * bytes as the layout asks. It builds its tables first, since the table of contents that precedes
 * them needs their sizes and offsets. The gzip makers share one header and end with a check sum
 * and a length.
 */
#include "font_builder.h"

#include <algorithm>
#include <map>

namespace tilemo::testing {

namespace {

// Packs a row eight pixels to the byte, leftmost in the top bit, with the last byte filled up by
// zeros. A row of 12 takes 2 bytes, and '#' in column 9 sets 0x40 in the second.
std::vector<std::uint8_t> RowBits(const std::string& row) {
  std::vector<std::uint8_t> bytes((row.size() + 7) / 8, 0);
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (row[c] == '#') bytes[c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
  }
  return bytes;
}

int Width(const TestGlyph& glyph) { return glyph.rows.empty() ? 0 : static_cast<int>(glyph.rows[0].size()); }

// Bytes of a PCF table in its byte order.
struct TableWriter {
  // When set, the high half goes out first: U32 splits into two U16 and U16 into two U8. U8 masks
  // its value, so negative numbers cast to unsigned come out in two's complement: -4 through U16
  // is FF FC.
  bool msb;
  std::string bytes;
  void U8(unsigned v) { bytes += static_cast<char>(v & 0xFF); }
  void U16(unsigned v) { msb ? (U8(v >> 8), U8(v)) : (U8(v), U8(v >> 8)); }
  void U32(std::uint32_t v) { msb ? (U16(v >> 16), U16(v)) : (U16(v), U16(v >> 16)); }
};

// Ignores the layout's byte order, because PCF fixes its table of contents as least significant
// byte first and gzip does the same for its trailer.
void Lsb32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Contains zero bytes, so it must be copied with its explicit length of 10; treated as a C string
// it would end at the first zero.
const char kGzipHeader[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff";

}  // namespace

std::string MakeBdf(const TestFont& font, const std::string& box) {
  std::string bdf = "STARTFONT 2.1\nFONT -test-font\nSIZE 16 75 75\n";
  if (!box.empty()) bdf += "FONTBOUNDINGBOX " + box + "\n";
  std::string properties = "CHARSET_REGISTRY \"" + font.registry + "\"\nCHARSET_ENCODING \"" + font.encoding + "\"\n";
  int count = 2;
  if (font.ascent >= 0) properties += "FONT_ASCENT " + std::to_string(font.ascent) + "\n", ++count;
  if (font.descent >= 0) properties += "FONT_DESCENT " + std::to_string(font.descent) + "\n", ++count;
  bdf += "STARTPROPERTIES " + std::to_string(count) + "\n" + properties + "ENDPROPERTIES\n";
  bdf += "CHARS " + std::to_string(font.glyphs.size()) + "\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (const TestGlyph& glyph : font.glyphs) {
    bdf += "STARTCHAR g" + std::to_string(glyph.code) + "\nENCODING " + std::to_string(glyph.code) +
           "\nSWIDTH 1000 0\nDWIDTH " + std::to_string(glyph.advance) + " 0\nBBX " + std::to_string(Width(glyph)) +
           " " + std::to_string(glyph.rows.size()) + " " + std::to_string(glyph.xOffset) + " " +
           std::to_string(glyph.yOffset) + "\nBITMAP\n";
    for (const std::string& row : glyph.rows) {
      for (const std::uint8_t byte : RowBits(row)) bdf += {kHex[byte >> 4], kHex[byte & 15]};
      bdf += "\n";
    }
    bdf += "ENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

std::string MakePcf(const TestFont& font, const PcfLayout& layout) {
  // The format word stores pad and unit as powers of two: 1, 2, 4, 8 become 0, 1, 2, 3. With the
  // default layout the word is 4 | 8 | 2 = 0x0E.
  const std::uint32_t padBits = layout.rowPad == 1 ? 0 : layout.rowPad == 2 ? 1 : layout.rowPad == 4 ? 2 : 3;
  const std::uint32_t unitBits = layout.scanUnit == 1 ? 0 : layout.scanUnit == 2 ? 1 : 2;
  const std::uint32_t order = (layout.msbByteFirst ? 4u : 0u) | (layout.msbBitFirst ? 8u : 0u);
  const std::uint32_t format = order | padBits | unitBits << 4;

  // Properties.
  TableWriter properties{layout.msbByteFirst, {}};
  properties.U32(format);
  struct Property {
    std::string name;
    bool isString;
    std::string text;
    int value;
  };
  std::vector<Property> list = {{"CHARSET_REGISTRY", true, font.registry, 0},
                                {"CHARSET_ENCODING", true, font.encoding, 0}};
  if (font.ascent >= 0) list.push_back({"FONT_ASCENT", false, "", font.ascent});
  if (font.descent >= 0) list.push_back({"FONT_DESCENT", false, "", font.descent});
  std::string strings;
  properties.U32(static_cast<std::uint32_t>(list.size()));
  for (const Property& p : list) {
    // Names and texts are given as offsets into the string pool, taken before appending.
    // CHARSET_REGISTRY with its terminator fills bytes 0 to 16, so its text starts at 17.
    properties.U32(static_cast<std::uint32_t>(strings.size()));
    strings += p.name + '\0';
    properties.U8(p.isString ? 1 : 0);
    if (p.isString) {
      properties.U32(static_cast<std::uint32_t>(strings.size()));
      strings += p.text + '\0';
    } else {
      properties.U32(static_cast<std::uint32_t>(p.value));
    }
  }
  while (properties.bytes.size() % 4 != 0) properties.U8(0);  // entries padded to 4 bytes
  properties.U32(static_cast<std::uint32_t>(strings.size()));
  properties.bytes += strings;

  // Metrics, in glyph order.
  TableWriter metrics{layout.msbByteFirst, {}};
  metrics.U32(format | (layout.compressedMetrics ? 0x100u : 0u));
  const auto count = static_cast<std::uint32_t>(font.glyphs.size());
  if (layout.compressedMetrics) metrics.U16(count); else metrics.U32(count);
  for (const TestGlyph& glyph : font.glyphs) {
    const int height = static_cast<int>(glyph.rows.size());
    // Left and right edge, advance, ascent and descent, the last two measured from the baseline. A
    // 16-row glyph with yOffset -4 has ascent 12 and descent 4.
    const int values[5] = {glyph.xOffset, glyph.xOffset + Width(glyph), glyph.advance,
                           glyph.yOffset + height, -glyph.yOffset};
    for (const int v : values) {
      // Compressed metrics are single bytes biased by 0x80, so they can hold only -128 to 127; -4
      // is stored as 0x7C.
      if (layout.compressedMetrics) metrics.U8(static_cast<unsigned>(v + 0x80)); else metrics.U16(static_cast<unsigned>(v));
    }
    if (!layout.compressedMetrics) metrics.U16(0);
  }

  // Bitmaps: rows padded, bits and bytes in the layout's orders.
  std::string data;
  std::vector<std::uint32_t> offsets;
  for (const TestGlyph& glyph : font.glyphs) {
    offsets.push_back(static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> bytes;
    for (const std::string& row : glyph.rows) {
      std::vector<std::uint8_t> rowBytes = RowBits(row);
      rowBytes.resize((rowBytes.size() + layout.rowPad - 1) / layout.rowPad * layout.rowPad, 0);
      if (!layout.msbBitFirst) {
        // Reverses the bits of one byte: the multiply makes shifted copies, the mask picks each
        // bit once, and the remainder by 1023 adds the 10-bit groups together. 0x80 becomes 0x01.
        for (auto& b : rowBytes) b = static_cast<std::uint8_t>((b * 0x0202020202ull & 0x010884422010ull) % 1023);
      }
      bytes.insert(bytes.end(), rowBytes.begin(), rowBytes.end());
    }
    // Scan units run across the glyph's whole bitmap, as bdftopcf writes them; a last unit cut
    // short by the glyph's end is left as it is.
    if (layout.msbByteFirst != layout.msbBitFirst) {
      // Only orders that disagree need the swap. With a scan unit of 2, bytes A B C D become B A D
      // C; a unit of 1 changes nothing.
      for (std::size_t at = 0; at + layout.scanUnit <= bytes.size(); at += layout.scanUnit) {
        std::reverse(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + layout.scanUnit);
      }
    }
    data.append(bytes.begin(), bytes.end());
  }
  TableWriter bitmaps{layout.msbByteFirst, {}};
  bitmaps.U32(format);
  bitmaps.U32(count);
  for (const std::uint32_t offset : offsets) bitmaps.U32(offset);
  // The table has one size slot for each row padding. All four get the size of the data as stored,
  // so the slot that the format's pad bits select is right.
  for (int i = 0; i < 4; ++i) bitmaps.U32(static_cast<std::uint32_t>(data.size()));
  bitmaps.bytes += data;

  // Encodings over the rows and cells the codes span.
  std::map<std::uint32_t, std::uint32_t> indexOf;
  for (std::uint32_t i = 0; i < count; ++i) indexOf.emplace(font.glyphs[i].code, i);
  unsigned firstRow = 255, lastRow = 0, firstCell = 255, lastCell = 0;
  for (const auto& [code, index] : indexOf) {
    firstRow = std::min(firstRow, code >> 8), lastRow = std::max(lastRow, code >> 8);
    firstCell = std::min(firstCell, code & 0xFF), lastCell = std::max(lastCell, code & 0xFF);
  }
  if (indexOf.empty()) firstRow = lastRow = firstCell = lastCell = 0;
  TableWriter encodings{layout.msbByteFirst, {}};
  encodings.U32(format);
  for (const unsigned v : {firstCell, lastCell, firstRow, lastRow, 0u}) encodings.U16(v);
  // Covers the whole rectangle, so gaps need an entry: codes 0x2422 and 0x3021 span rows 0x24 to
  // 0x30 and cells 0x21 to 0x22, 26 entries of which 24 are 0xFFFF.
  for (unsigned row = firstRow; row <= lastRow; ++row) {
    for (unsigned cell = firstCell; cell <= lastCell; ++cell) {
      const auto at = indexOf.find(row << 8 | cell);
      encodings.U16(at == indexOf.end() ? 0xFFFF : at->second);
    }
  }

  // The file: header, table of contents, then the tables on 4-byte boundaries.
  const std::vector<std::pair<std::uint32_t, const TableWriter*>> tables = {
      {1u << 0, &properties}, {1u << 2, &metrics}, {1u << 3, &bitmaps}, {1u << 5, &encodings}};
  std::string pcf("\1fcp", 4);
  Lsb32(pcf, static_cast<std::uint32_t>(tables.size()));
  std::uint32_t offset = 8 + 16 * static_cast<std::uint32_t>(tables.size());
  std::string body;
  for (const auto& [type, table] : tables) {
    std::uint32_t written = format;
    if (type == (1u << 2) && layout.compressedMetrics) written |= 0x100u;
    Lsb32(pcf, type);
    Lsb32(pcf, written);
    Lsb32(pcf, static_cast<std::uint32_t>(table->bytes.size()));
    Lsb32(pcf, offset);
    std::string tableBytes = table->bytes;
    // The format word leads every table least significant byte first, whatever the order.
    std::string formatWord;
    Lsb32(formatWord, written);
    tableBytes.replace(0, 4, formatWord);
    body += tableBytes;
    while (body.size() % 4 != 0) body += '\0';
    offset = 8 + 16 * static_cast<std::uint32_t>(tables.size()) + static_cast<std::uint32_t>(body.size());
  }
  return pcf + body;
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string GzipStored(const std::string& bytes) {
  std::string out(kGzipHeader, 10);
  std::size_t at = 0;
  // Runs at least once, so empty input still yields the final block that deflate requires. The
  // length field has 16 bits, so 70000 bytes make blocks of 65535 and 4465.
  do {
    const std::size_t n = std::min<std::size_t>(65535, bytes.size() - at);
    const bool last = at + n == bytes.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out.append(bytes, at, n);
    at += n;
  } while (at < bytes.size());
  Lsb32(out, Crc32(bytes));
  Lsb32(out, static_cast<std::uint32_t>(bytes.size()));
  return out;
}

std::string GzipRepeated(const std::string& prefix, char fill, std::uint64_t count) {
  std::string out(kGzipHeader, 10);
  std::uint64_t bits = 0;
  int bitCount = 0;
  auto put = [&](std::uint32_t value, int n) {
    // Deflate fills bytes from the lowest bit, so new bits go above those still waiting; at most 7
    // remain between calls.
    bits |= std::uint64_t{value} << bitCount;
    bitCount += n;
    while (bitCount >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      bitCount -= 8;
    }
  };
  // Fixed Huffman codes go most significant bit first.
  auto code = [&](std::uint32_t value, int n) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < n; ++i) reversed |= ((value >> i) & 1u) << (n - 1 - i);
    put(reversed, n);
  };
  auto literal = [&](unsigned char byte) { byte < 144 ? code(0x30 + byte, 8) : code(0x190 + byte - 144, 9); };
  put(1, 1);  // the last block
  put(1, 2);  // fixed codes
  for (const char c : prefix) literal(static_cast<unsigned char>(c));
  std::uint64_t left = count;
  // A match at distance 1 copies the previous byte, so one literal must come first. A count of 600
  // becomes this literal, two matches and 83 more literals.
  if (left > 0) literal(static_cast<unsigned char>(fill)), --left;
  for (; left >= 258; left -= 258) {
    code(0xC0 + 5, 8);  // length 258 (symbol 285)
    code(0, 5);         // distance 1
  }
  for (; left > 0; --left) literal(static_cast<unsigned char>(fill));
  code(0, 7);  // end of block (symbol 256)
  if (bitCount > 0) put(0, 8 - bitCount);
  Lsb32(out, 0);
  Lsb32(out, static_cast<std::uint32_t>(prefix.size() + count));
  return out;
}

}  // namespace tilemo::testing
