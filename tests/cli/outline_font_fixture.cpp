#include "outline_font_fixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tilemo::cli::testing {

namespace {

// The table directory of an sfnt: 12 bytes of header, then 16 bytes a table of tag, checksum,
// offset and length, big-endian.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kTableRecordSize = 16;

std::uint32_t Read(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

void Write(std::string& bytes, std::size_t at, int size, std::uint32_t value) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes.at(at + i) = static_cast<char>(value & 0xFF);
}

std::size_t TableCount(const std::string& font) { return Read(font, 4, 2); }

}  // namespace

std::string IpaGothicBytes() {
  std::ifstream in(kIpaGothicPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WithWeightClass(std::string font, std::uint16_t weightClass) {
  for (std::size_t i = 0; i < TableCount(font); ++i) {
    const std::size_t record = kHeaderSize + i * kTableRecordSize;
    if (font.compare(record, 4, "OS/2") == 0) {
      Write(font, Read(font, record + 8, 4) + 4, 2, weightClass);  // after version and xAvgCharWidth
      return font;
    }
  }
  throw std::runtime_error("no OS/2 table");
}

std::string AsCollection(const std::string& font, int count) {
  // The collection's header and each face's table directory come first, then the font whole;
  // a collection's table offsets count from the start of the file.
  const std::size_t directorySize = kHeaderSize + TableCount(font) * kTableRecordSize;
  const std::size_t headerSize = 12 + 4 * static_cast<std::size_t>(count);
  const std::size_t fontStart = headerSize + directorySize * count;
  std::string collection(headerSize, '\0');
  collection.replace(0, 4, "ttcf");
  Write(collection, 4, 4, 0x00010000);
  Write(collection, 8, 4, static_cast<std::uint32_t>(count));
  for (int face = 0; face < count; ++face) {
    Write(collection, 12 + 4 * face, 4, static_cast<std::uint32_t>(headerSize + directorySize * face));
  }
  std::string directory = font.substr(0, directorySize);
  for (std::size_t i = 0; i < TableCount(font); ++i) {
    const std::size_t offset = kHeaderSize + i * kTableRecordSize + 8;
    Write(directory, offset, 4, static_cast<std::uint32_t>(Read(font, offset, 4) + fontStart));
  }
  for (int face = 0; face < count; ++face) collection += directory;
  return collection + font;
}

}  // namespace tilemo::cli::testing
