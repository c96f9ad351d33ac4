// The descriptions of an outline font file's faces, read by the core's one rule
// (ReadOutlineFaceInfo) from the file shared with whoever else holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/installed_face.h"

namespace tilemo {

/// Every face of the file (engine path form) that has outlines and a family name, each its
/// default instance; none when the file is no TrueType or OpenType font or cannot be read.
/// Names are ranked for userLanguage (RankFaceNames).
std::vector<InstalledFace> DescribeFaces(const std::string& path, std::uint16_t userLanguage);

/// One face of the file; none when it cannot be read as one with outlines and a family name.
std::optional<InstalledFace> DescribeFace(const std::string& path, int faceIndex, std::uint16_t userLanguage);

}  // namespace tilemo
