#include "catalog/face_reader.h"

#include <new>

#include "catalog/shared_font_file.h"
#include "files/font_file_error.h"
#include "files/font_format_error.h"

namespace tilemo {

namespace {

// What one face's names and counts may take: FreeType's tables of a large face and its names.
constexpr std::size_t kDescriptionBudget = std::size_t{64} << 20;

// The most faces read of one collection: FreeType counts them in 16 bits.
constexpr long kMostFaces = 0x10000;

// One face, with the number of faces its file has; none when it cannot be read, or has no
// outlines (a colour emoji font's bitmaps alone) or no family name.
std::optional<InstalledFace> Describe(SeekableSource& file, const std::string& path, int faceIndex,
                                      std::uint16_t userLanguage, long* faces = nullptr) {
  try {
    if (!IsOutlineFont(file)) return std::nullopt;
    MemoryBudget budget(kDescriptionBudget);
    InstalledFace face{path, faceIndex, ReadOutlineFaceInfo(file, path, faceIndex, budget, userLanguage)};
    if (faces != nullptr) *faces = face.info.faces;
    if (!face.info.scalable || face.info.families.empty()) return std::nullopt;
    return face;
  } catch (const FontFileError&) {
  } catch (const FontFormatError&) {
  } catch (const std::bad_alloc&) {
  }
  return std::nullopt;
}

}  // namespace

std::vector<InstalledFace> DescribeFaces(const std::string& path, std::uint16_t userLanguage) {
  std::vector<InstalledFace> described;
  const std::unique_ptr<SeekableSource> file = OpenFontToDescribe(path);
  if (!file) return described;
  long faces = 0;
  if (auto first = Describe(*file, path, 0, userLanguage, &faces)) described.push_back(std::move(*first));
  for (long index = 1; index < faces && index < kMostFaces; ++index) {
    if (auto face = Describe(*file, path, static_cast<int>(index), userLanguage)) described.push_back(std::move(*face));
  }
  return described;
}

std::optional<InstalledFace> DescribeFace(const std::string& path, int faceIndex, std::uint16_t userLanguage) {
  const std::unique_ptr<SeekableSource> file = OpenFontToDescribe(path);
  if (!file) return std::nullopt;
  return Describe(*file, path, faceIndex, userLanguage);
}

}  // namespace tilemo
