#include "catalog/font_choice.h"

#include <optional>
#include <string>
#include <utility>

#include "catalog/font_folder.h"
#include "catalog/installed_fonts.h"

namespace tilemo {

namespace {

// The file of FILE:N (a path, or a name on the search path, with an outline font's extension),
// and what follows its last colon; none when the name has no such file before a colon.
struct CollectionName {
  std::string path;
  std::string face;  // as written: digits for a face, or anything else
};

std::optional<CollectionName> SplitCollectionName(const std::string& name, const std::vector<std::string>& folders) {
  const std::string::size_type colon = name.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string file = name.substr(0, colon);
  if (!HasOutlineExtension(file)) return std::nullopt;
  const auto path = FindFont(file, folders);
  if (!path || !IsFile(*path)) return std::nullopt;
  return CollectionName{*path, name.substr(colon + 1)};
}

// The face number of FILE:N: decimal digits, at most kMostFaceIndex; none otherwise.
std::optional<long> FaceNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  long index = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index <= kMostFaceIndex ? std::optional<long>(index) : std::nullopt;
}

// One name looked up: a font and its face, or the fault with what it names.
struct LookedUp {
  std::optional<std::pair<std::string, long>> font;  // the path and the face
  FontChoiceFault fault = FontChoiceFault::kNone;
  std::string collection;  // kBadFace
  std::string face;        // kBadFace
};

LookedUp Found(const std::string& path, long face) { return {std::make_pair(path, face), FontChoiceFault::kNone, {}, {}}; }

LookedUp LookUpName(const std::string& name, const std::vector<std::string>& folders, std::uint16_t userLanguage) {
  const std::optional<CollectionName> collection = SplitCollectionName(name, folders);
  if (collection) {
    if (const auto face = FaceNumber(collection->face)) return Found(collection->path, *face);
  }
  const std::optional<std::string> path = FindFont(name, folders);
  if (path && (!collection || PathExists(*path))) return Found(*path, 0);
  if (collection) return {std::nullopt, FontChoiceFault::kBadFace, collection->path, collection->face};
  // A family name of the system's outline fonts, only once the path has no font of that name.
  if (const auto installed = FindInstalledFont(name, userLanguage)) {
    return Found(installed->path, installed->faceIndex);
  }
  return {std::nullopt, FontChoiceFault::kNotFound, {}, {}};
}

// The choice failed at one name: no fonts, and what is at fault.
ChosenFonts Fault(const LookedUp& found, const std::string& name, bool fromEnvironment,
                  const std::vector<std::string>& folders) {
  ChosenFonts chosen;
  chosen.fault = found.fault;
  chosen.fromEnvironment = fromEnvironment;
  chosen.name = name;
  chosen.collection = found.collection;
  chosen.face = found.face;
  chosen.searched = folders;
  return chosen;
}

}  // namespace

ChosenFonts ChooseFonts(const std::vector<std::string>& names, const SearchEnvironment& environment,
                        std::uint16_t userLanguage) {
  const std::vector<std::string> folders = FontSearchPath(environment);
  ChosenFonts chosen;
  chosen.searched = folders;
  if (names.empty()) {
    const DefaultFontChoice choice = ChooseDefaultFont(environment, folders);
    if (choice.path) {
      chosen.paths.push_back(*choice.path);
      chosen.faces.push_back(0);
    } else if (choice.named) {
      const LookedUp found = LookUpName(*choice.named, folders, userLanguage);
      if (!found.font) return Fault(found, *choice.named, true, folders);
      chosen.paths.push_back(found.font->first);
      chosen.faces.push_back(found.font->second);
    } else {
      chosen.fault = FontChoiceFault::kNoDefault;
    }
    return chosen;
  }
  for (const std::string& name : names) {
    const LookedUp found = LookUpName(name, folders, userLanguage);
    if (!found.font) return Fault(found, name, false, folders);
    chosen.paths.push_back(found.font->first);
    chosen.faces.push_back(found.font->second);
  }
  return chosen;
}

ChosenFonts ChooseDefaultFonts(const SearchEnvironment& environment, std::uint16_t userLanguage) {
  ChosenFonts chosen = ChooseFonts({}, environment, userLanguage);
  if (chosen.paths.size() == 1) {
    if (auto partner = HalfWidthPartner(chosen.paths.front(), chosen.searched)) {
      chosen.paths.push_back(*partner);
      chosen.faces.push_back(0);
    }
  }
  return chosen;
}

}  // namespace tilemo
