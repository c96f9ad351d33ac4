#include "outline_faces.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include "sfnt_names.h"
#ifdef _WIN32
#include "text/utf8_wide.h"
#endif

namespace tilemo::cli {

namespace {

constexpr unsigned kWeightRegular = 400;
constexpr unsigned kWidthNormal = 5;
constexpr unsigned kSelectionItalic = 1u << 0;
constexpr unsigned kSelectionOblique = 1u << 9;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile OpenForReading(const std::string& path) {
#ifdef _WIN32
  // Shared for reading and writing, as _wfopen opens: Windows holds the files of the fonts in
  // use open, so FontFile's open that shares nothing would be refused for most of them.
  return OpenFile(_wfopen(Utf8ToWide(path).c_str(), L"rb"));
#else
  return OpenFile(std::fopen(path.c_str(), "rb"));
#endif
}

// FreeType's stream callback: a count of 0 asks only to seek, and then 0 means success.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  if (offset > static_cast<unsigned long>(LONG_MAX) || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return count == 0 ? 1 : 0;
  }
  if (count == 0) return 0;
  return static_cast<unsigned long>(std::fread(buffer, 1, count, file));
}

// A font file opened for FreeType: read through our own stream, so a Windows path goes to
// the system in UTF-16 rather than through FreeType's narrow fopen.
struct FontStream {
  OpenFile file;
  FT_StreamRec stream{};
  bool collection = false;  ///< a TrueType or OpenType collection ('ttcf')

  explicit FontStream(const std::string& path) : file(OpenForReading(path)) {
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return;
    const long size = std::ftell(file.get());
    if (size <= 0) return;
    char tag[4] = {};
    std::rewind(file.get());
    collection = std::fread(tag, 1, sizeof tag, file.get()) == sizeof tag && std::memcmp(tag, "ttcf", 4) == 0;
    stream.size = static_cast<unsigned long>(size);
    stream.descriptor.pointer = file.get();
    stream.read = ReadStream;
  }
  bool open() const { return stream.read != nullptr; }
};

struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using OpenFace = std::unique_ptr<FT_FaceRec, FaceCloser>;

std::vector<NameRecord> NameRecords(FT_Face face) {
  std::vector<NameRecord> records;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name{};
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    records.push_back({name.platform_id, name.encoding_id, name.language_id, name.name_id,
                       std::string(reinterpret_cast<const char*>(name.string), name.string_len)});
  }
  return records;
}

// Regular as the OS/2 table tells it (weight 400, normal width, neither italic nor oblique),
// else as FreeType's style flags do for a font without one.
bool IsRegular(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    return os2->usWeightClass == kWeightRegular && os2->usWidthClass == kWidthNormal &&
           (os2->fsSelection & (kSelectionItalic | kSelectionOblique)) == 0;
  }
  return (face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) == 0;
}

std::optional<InstalledFace> Describe(FT_Face face, const std::string& path, int faceIndex, bool collection) {
  // Bitmap-only sfnt fonts (colour emoji) have no outlines to draw.
  if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) return std::nullopt;
  InstalledFace described;
  described.families = FamilyNames(NameRecords(face));
  if (described.families.empty()) return std::nullopt;
  described.font.family = described.families.front();
  described.font.path = path;
  described.font.faceIndex = faceIndex;
  // FreeType names the outlines: "TrueType" for glyf, "CFF" for OpenType's PostScript ones.
  const char* outlines = FT_Get_Font_Format(face);
  described.font.format = outlines != nullptr && std::strcmp(outlines, "CFF") == 0 ? "OpenType" : "TrueType";
  if (collection) described.font.format += " collection";
  described.font.glyphs = face->num_glyphs;
  described.regular = IsRegular(face);
  return described;
}

}  // namespace

struct OutlineFaceReader::Library {
  FT_Library library = nullptr;
  ~Library() {
    if (library != nullptr) FT_Done_FreeType(library);
  }

  OpenFace Open(FontStream& font, int faceIndex) {
    if (library == nullptr || !font.open()) return nullptr;
    // The stream is handed to FreeType anew for each face of a collection, from its start.
    font.stream.pos = 0;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &font.stream;
    FT_Face face = nullptr;
    if (FT_Open_Face(library, &args, faceIndex, &face) != 0) return nullptr;
    return OpenFace(face);
  }
};

OutlineFaceReader::OutlineFaceReader() : library_(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&library_->library) != 0) library_->library = nullptr;
}

OutlineFaceReader::~OutlineFaceReader() = default;

std::vector<InstalledFace> OutlineFaceReader::Faces(const std::string& path) {
  std::vector<InstalledFace> faces;
  FontStream font(path);
  OpenFace first = library_->Open(font, 0);
  if (!first) return faces;
  const long count = first->num_faces;
  for (long index = 0; index < count && index <= 0xFFFF; ++index) {
    OpenFace face = index == 0 ? std::move(first) : library_->Open(font, static_cast<int>(index));
    if (!face) continue;
    if (auto described = Describe(face.get(), path, static_cast<int>(index), font.collection)) {
      faces.push_back(std::move(*described));
    }
  }
  return faces;
}

std::optional<InstalledFace> OutlineFaceReader::Face(const std::string& path, int faceIndex) {
  FontStream font(path);
  OpenFace face = library_->Open(font, faceIndex);
  if (!face) return std::nullopt;
  return Describe(face.get(), path, faceIndex, font.collection);
}

}  // namespace tilemo::cli
