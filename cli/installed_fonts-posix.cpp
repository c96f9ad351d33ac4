// Installed fonts on Linux: fontconfig's list of the faces of a family, never its matching,
// which would give some other font for a name no font bears.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fontconfig_library-posix.h"
#include "installed_faces.h"
#include "outline_faces.h"

namespace tilemo::cli {

namespace {

struct PatternDestroyer {
  void operator()(FcPattern* pattern) const { Fontconfig()->patternDestroy(pattern); }
};
struct ObjectSetDestroyer {
  void operator()(FcObjectSet* objects) const { Fontconfig()->objectSetDestroy(objects); }
};
struct FontSetDestroyer {
  void operator()(FcFontSet* set) const { Fontconfig()->fontSetDestroy(set); }
};

// FC_INDEX holds the face of a collection in its low 16 bits, and a variable font's named
// instance above them; the face's default instance is what -f draws.
constexpr int kFaceBits = 0xFFFF;

bool IsOutlineFormat(const FontconfigLibrary& fc, FcPattern* pattern) {
  FcChar8* format = nullptr;
  if (fc.patternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const char* name = reinterpret_cast<const char*>(format);
  return std::strcmp(name, "TrueType") == 0 || std::strcmp(name, "CFF") == 0;
}

bool IsRegular(const FontconfigLibrary& fc, FcPattern* pattern) {
  int weight = -1, slant = -1, width = -1;
  // A variable font's pattern holds ranges here, which are no one style.
  return fc.patternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch && weight == FC_WEIGHT_REGULAR &&
         fc.patternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch && slant == FC_SLANT_ROMAN &&
         (fc.patternGetInteger(pattern, FC_WIDTH, 0, &width) != FcResultMatch || width == FC_WIDTH_NORMAL);
}

// Fontconfig puts first the family name in the language of the locale (IPAゴシック before
// IPAGothic in a Japanese one); the listing names a face in English first, as on Windows,
// whatever the locale.
std::vector<std::string> FamilyNamesEnglishFirst(const FontconfigLibrary& fc, FcPattern* font) {
  std::vector<std::string> english, others;
  FcChar8* name = nullptr;
  for (int n = 0; fc.patternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
    FcChar8* language = nullptr;
    const bool isEnglish = fc.patternGetString(font, FC_FAMILYLANG, n, &language) == FcResultMatch &&
                           std::strcmp(reinterpret_cast<const char*>(language), "en") == 0;
    (isEnglish ? english : others).emplace_back(reinterpret_cast<const char*>(name));
  }
  english.insert(english.end(), others.begin(), others.end());
  return english;
}

// The outline faces fontconfig lists, those bearing family among their names, or all when it
// is null; one entry a face, whatever instances of it fontconfig lists.
std::vector<InstalledFace> ListedFaces(const char* family) {
  const FontconfigLibrary* library = Fontconfig();
  if (library == nullptr) return {};
  const FontconfigLibrary& fc = *library;
  std::unique_ptr<FcPattern, PatternDestroyer> pattern(fc.patternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDestroyer> objects(
      fc.objectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
  if (!pattern || !objects) return {};
  fc.patternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  if (family != nullptr) fc.patternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  std::unique_ptr<FcFontSet, FontSetDestroyer> set(fc.fontList(nullptr, pattern.get(), objects.get()));
  if (!set) return {};
  std::map<std::pair<std::string, int>, InstalledFace> faces;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (!IsOutlineFormat(fc, font) || fc.patternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    fc.patternGetInteger(font, FC_INDEX, 0, &index);
    InstalledFace& face = faces[{reinterpret_cast<const char*>(file), index & kFaceBits}];
    face.font.path = reinterpret_cast<const char*>(file);
    face.font.faceIndex = index & kFaceBits;
    face.regular = face.regular || IsRegular(fc, font);
    for (std::string& familyName : FamilyNamesEnglishFirst(fc, font)) {
      bool known = false;
      for (const std::string& seen : face.families) known = known || seen == familyName;
      if (!known) face.families.push_back(std::move(familyName));
    }
  }
  std::vector<InstalledFace> listed;
  for (auto& [place, face] : faces) {
    if (face.families.empty()) continue;
    face.font.family = face.families.front();
    listed.push_back(std::move(face));
  }
  return listed;
}

// What fontconfig does not keep, the format as the listing names it and the glyph count, from
// the face itself; none for a face FreeType cannot read.
bool AddFromFile(OutlineFaceReader& reader, InstalledFont& font) {
  const auto face = reader.Face(font.path, font.faceIndex);
  if (!face) return false;
  font.format = face->font.format;
  font.glyphs = face->font.glyphs;
  return true;
}

}  // namespace

std::optional<InstalledFont> FindInstalledFont(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // Fontconfig compares family names ignoring spaces as well; ChooseInstalledFace keeps only
  // the faces that bear the name itself.
  std::optional<InstalledFont> font = ChooseInstalledFace(ListedFaces(name.c_str()), name);
  OutlineFaceReader reader;
  if (font && !AddFromFile(reader, *font)) return std::nullopt;
  return font;
}

std::vector<InstalledFont> ListInstalledFonts() {
  std::vector<InstalledFont> fonts;
  OutlineFaceReader reader;
  for (InstalledFont& font : InstalledListingOrder(ListedFaces(nullptr))) {
    if (AddFromFile(reader, font)) fonts.push_back(std::move(font));
  }
  return fonts;
}

}  // namespace tilemo::cli
