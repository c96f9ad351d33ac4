/*
 * Decides which face a name means by giving each face a rank and taking the lowest. FamiliesToAsk
 * widens a name to the families worth asking for; the two choosers then rank the faces against the
 * whole name. ChooseInstalledFace ranks each face once, while ChooseListedFace ranks by the listed
 * names first and again by what describe returns. InstalledListingOrder sorts on its own key, the
 * listing name.
 */
#include "catalog/installed_face.h"

#include <algorithm>
#include <tuple>
#include <utility>


namespace tilemo {

namespace {

// fontconfig's pattern syntax for a face of a family in one style.
constexpr std::string_view kStyleProperty = ":style=";

// How a name matches a face: 0 by a styled name, 1 by a family alone, 2 not at all.
int MatchOf(const InstalledFace& face, std::string_view name) {
  auto any = [](const std::vector<std::string>& names, std::string_view wanted) {
    return std::any_of(names.begin(), names.end(), [wanted](const std::string& n) { return SameFaceName(n, wanted); });
  };
  // A name with the property can match only a styled name: "DejaVu Sans:style=Bold" is compared as
  // "DejaVu Sans Bold", and a family alone gives 2.
  const std::string::size_type property = name.find(kStyleProperty);
  if (property != std::string_view::npos) {
    const std::string styled =
        std::string(name.substr(0, property)) + " " + std::string(name.substr(property + kStyleProperty.size()));
    return any(face.info.styledNames, styled) ? 0 : 2;
  }
  if (any(face.info.styledNames, name)) return 0;
  return any(face.info.families, name) ? 1 : 2;
}

// Where a face stands among those a name matches: the first is chosen.
using Rank = std::tuple<int, bool, std::string, int>;

std::optional<Rank> RankOf(const InstalledFace& face, std::string_view name) {
  const int match = MatchOf(face, name);
  if (match == 2) return std::nullopt;
  // Tuples compare from the left, lower first. The flag is negated because false sorts before
  // true, which puts regular faces ahead among equal matches.
  return Rank{match, !face.info.regular, face.path, face.faceIndex};
}

}  // namespace

const std::string& FamilyOf(const InstalledFace& face) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return face.info.families.empty() ? kNone : face.info.families.front();
}

std::string ListingNameOf(const InstalledFace& face) {
  return face.info.styledNames.empty() ? FamilyOf(face) : face.info.styledNames.front();
}

bool HasOutlineFontExtension(std::string_view fileName) {
  // A bare ".ttf" has no name before its extension and is refused; the test also keeps the
  // subtraction below from wrapping.
  if (fileName.size() <= 4) return false;
  std::string extension(fileName.substr(fileName.size() - 4));
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return extension == ".ttf" || extension == ".otf" || extension == ".ttc" || extension == ".otc";
}

std::vector<std::string> FamiliesToAsk(std::string_view name) {
  const std::string::size_type property = name.find(kStyleProperty);
  if (property != std::string_view::npos) return {std::string(name.substr(0, property))};
  std::vector<std::string> families = {std::string(name)};
  // Stopping at position 0 matters: space - 1 would wrap to npos there, and rfind would start
  // again from the end without ever finishing.
  for (std::string::size_type space = name.rfind(' '); space != std::string_view::npos && space > 0;
       space = name.rfind(' ', space - 1)) {
    // In a run of spaces only the first ends a family, so "A  B" gives "A" and not "A" with a
    // space after it.
    if (name[space - 1] != ' ') families.emplace_back(name.substr(0, space));
  }
  return families;
}

std::optional<InstalledFace> ChooseInstalledFace(std::vector<InstalledFace> faces, std::string_view name) {
  if (name.empty()) return std::nullopt;
  // The system lists faces in no set order (fontconfig's follows its cache): the rank ends in
  // the path and the face, which keeps the choice the same from run to run.
  std::optional<std::pair<Rank, InstalledFace>> best;
  for (InstalledFace& face : faces) {
    std::optional<Rank> rank = RankOf(face, name);
    if (rank && (!best || *rank < best->first)) best.emplace(std::move(*rank), std::move(face));
  }
  if (!best) return std::nullopt;
  return std::move(best->second);
}

std::optional<InstalledFace> ChooseListedFace(
    std::vector<InstalledFace> listed, std::string_view name,
    const std::function<std::optional<InstalledFace>(const InstalledFace& listed)>& describe) {
  if (name.empty()) return std::nullopt;
  std::vector<std::pair<Rank, InstalledFace>> ranked;
  for (InstalledFace& face : listed) {
    if (std::optional<Rank> rank = RankOf(face, name)) ranked.emplace_back(std::move(*rank), std::move(face));
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::optional<std::pair<Rank, InstalledFace>> best;
  for (const auto& [listedRank, face] : ranked) {
    // Equality stops the loop too, since a later face replaces the best only with a strictly lower
    // rank. With a best of {0, false, "/a.ttf", 0}, a listed {0, false, "/b.ttf", 0} ends the
    // reading.
    if (best && best->first <= listedRank) break;  // none after it can rank before the best
    std::optional<InstalledFace> described = describe(face);
    if (!described) continue;
    // The face's own names may rank it later than the list did, or not match at all, so the loop
    // goes on until the test above ends it.
    std::optional<Rank> rank = RankOf(*described, name);
    if (rank && (!best || *rank < best->first)) best.emplace(std::move(*rank), std::move(*described));
  }
  if (!best) return std::nullopt;
  return std::move(best->second);
}

std::vector<InstalledFace> InstalledListingOrder(std::vector<InstalledFace> faces) {
  std::vector<std::pair<std::u32string, InstalledFace>> keyed;
  // std::move is only a cast here: the face is emptied inside emplace_back, after its key has been
  // made.
  for (InstalledFace& face : faces) keyed.emplace_back(FoldedFaceName(ListingNameOf(face)), std::move(face));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const std::string nameA = ListingNameOf(a.second), nameB = ListingNameOf(b.second);
    return std::tie(a.first, nameA, a.second.path, a.second.faceIndex) <
           std::tie(b.first, nameB, b.second.path, b.second.faceIndex);
  });
  std::vector<InstalledFace> ordered;
  for (auto& [key, face] : keyed) ordered.push_back(std::move(face));
  return ordered;
}

}  // namespace tilemo
