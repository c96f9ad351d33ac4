// Installed fonts on Linux: fontconfig's list of the faces of a family, never its matching,
// which would give some other font for a name no font bears. Fontconfig only says which files
// and faces there are; the catalogue reads each face's names by its own rule.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/face_reader.h"
#include "catalog/fontconfig_library-posix.h"
#include "catalog/installed_fonts.h"

namespace tilemo {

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

std::vector<std::string> Strings(const FontconfigLibrary& fc, FcPattern* pattern, const char* object) {
  std::vector<std::string> strings;
  FcChar8* text = nullptr;
  for (int n = 0; fc.patternGetString(pattern, object, n, &text) == FcResultMatch; ++n) {
    strings.emplace_back(reinterpret_cast<const char*>(text));
  }
  return strings;
}

// The outline faces fontconfig lists, those bearing family among their names (as fontconfig
// compares them, spaces and case aside), or all when it is null; each face once, whatever
// instances of it fontconfig lists, as fontconfig names it: every family it gives with every
// style, and regular by its weight, slant and width. The catalogue reads each face's own names
// before it chooses one.
std::vector<InstalledFace> ListedFaces(const char* family) {
  const FontconfigLibrary* library = Fontconfig();
  if (library == nullptr) return {};
  const FontconfigLibrary& fc = *library;
  std::unique_ptr<FcPattern, PatternDestroyer> pattern(fc.patternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDestroyer> objects(fc.objectSetBuild(
      FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
  if (!pattern || !objects) return {};
  fc.patternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  if (family != nullptr) fc.patternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  std::unique_ptr<FcFontSet, FontSetDestroyer> set(fc.fontList(nullptr, pattern.get(), objects.get()));
  if (!set) return {};
  std::map<std::pair<std::string, int>, InstalledFace> faces;  // ordered: the same list from run to run
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (!IsOutlineFormat(fc, font) || fc.patternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    fc.patternGetInteger(font, FC_INDEX, 0, &index);
    InstalledFace& face = faces[{reinterpret_cast<const char*>(file), index & kFaceBits}];
    face.path = reinterpret_cast<const char*>(file);
    face.faceIndex = index & kFaceBits;
    face.info.regular = face.info.regular || IsRegular(fc, font);
    const std::vector<std::string> styles = Strings(fc, font, FC_STYLE);
    for (const std::string& name : Strings(fc, font, FC_FAMILY)) {
      face.info.families.push_back(name);
      for (const std::string& style : styles) face.info.styledNames.push_back(name + " " + style);
    }
  }
  std::vector<InstalledFace> listed;
  for (auto& [place, face] : faces) listed.push_back(std::move(face));
  return listed;
}

}  // namespace

std::optional<InstalledFace> FindInstalledFont(const std::string& name, std::uint16_t userLanguage) {
  if (name.empty()) return std::nullopt;
  // The family may be the name itself or a beginning of it with a style after; each family
  // fontconfig knows gives its faces, of which the catalogue reads and chooses by their own
  // names, reading only those fontconfig's names rank first.
  const auto describe = [userLanguage](const InstalledFace& listed) {
    return DescribeFace(listed.path, listed.faceIndex, userLanguage);
  };
  for (const std::string& family : FamiliesToAsk(name)) {
    if (auto chosen = ChooseListedFace(ListedFaces(family.c_str()), name, describe)) return chosen;
  }
  return std::nullopt;
}

std::vector<InstalledFace> ListInstalledFonts(std::uint16_t userLanguage) {
  std::vector<InstalledFace> faces;
  for (const InstalledFace& listed : ListedFaces(nullptr)) {
    if (auto face = DescribeFace(listed.path, listed.faceIndex, userLanguage)) faces.push_back(std::move(*face));
  }
  return InstalledListingOrder(std::move(faces));
}

}  // namespace tilemo
