/*
 * Compares family names by folded code points, and picks or orders installed faces with that
 * comparison. ChooseInstalledFace filters its own copy of the list by name, sorts what is left by
 * place and prefers a regular face; InstalledListingOrder sorts all faces under their folded
 * names.
 */
#include "installed_faces.h"

#include <algorithm>
#include <tuple>

#include "text/utf8.h"

namespace tilemo::cli {

namespace {

// Case folded for comparison only: the letters people type in either case in a font's name.
char32_t FoldedLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= U'Ａ' && c <= U'Ｚ') return c - U'Ａ' + U'ａ';
  return c;
}

std::u32string Folded(std::string_view name) {
  std::u32string folded;
  // NextUtf8 moves pos past each character it reads, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < name.size();) folded += FoldedLetter(NextUtf8(name, pos));
  return folded;
}

bool BearsName(const InstalledFace& face, std::string_view name) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [name](const std::string& family) { return SameFamilyName(family, name); });
}

auto PlaceKey(const InstalledFace& face) { return std::tie(face.font.path, face.font.faceIndex); }

}  // namespace

bool HasOutlineFontExtension(std::string_view fileName) {
  // A name needs at least one character before the extension, so ".ttf" alone is refused.
  if (fileName.size() <= 4) return false;
  std::string extension(fileName.substr(fileName.size() - 4));
  // Without the cast to unsigned char, a byte from 0x80 up could turn negative before it is
  // widened.
  for (char& c : extension) c = static_cast<char>(FoldedLetter(static_cast<unsigned char>(c)));
  return extension == ".ttf" || extension == ".otf" || extension == ".ttc" || extension == ".otc";
}

bool SameFamilyName(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

std::optional<InstalledFont> ChooseInstalledFace(std::vector<InstalledFace> faces, std::string_view name) {
  faces.erase(std::remove_if(faces.begin(), faces.end(),
                             [name](const InstalledFace& face) { return !BearsName(face, name); }),
              faces.end());
  if (faces.empty()) return std::nullopt;
  // The system lists faces in no set order (fontconfig's follows its cache): one of its own
  // keeps the choice the same from run to run.
  std::sort(faces.begin(), faces.end(),
            [](const InstalledFace& a, const InstalledFace& b) { return PlaceKey(a) < PlaceKey(b); });
  // The search follows the sort, so among several regular faces the one with the lowest path, then
  // face index, wins.
  const auto regular = std::find_if(faces.begin(), faces.end(), [](const InstalledFace& face) { return face.regular; });
  return (regular != faces.end() ? *regular : faces.front()).font;
}

std::vector<InstalledFont> InstalledListingOrder(std::vector<InstalledFace> faces) {
  // The folded name is kept beside each font so that it is worked out once a face, not at every
  // comparison.
  std::vector<std::pair<std::u32string, InstalledFont>> keyed;
  for (InstalledFace& face : faces) {
    keyed.emplace_back(Folded(face.font.family), std::move(face.font));
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // Names that differ only in case tie on the key; the spelling, path and face index then settle
    // their order.
    return std::tie(a.first, a.second.family, a.second.path, a.second.faceIndex) <
           std::tie(b.first, b.second.family, b.second.path, b.second.faceIndex);
  });
  std::vector<InstalledFont> fonts;
  for (auto& [key, font] : keyed) fonts.push_back(std::move(font));
  return fonts;
}

}  // namespace tilemo::cli
