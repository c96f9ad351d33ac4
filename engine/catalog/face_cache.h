// The descriptions of installed font files kept between runs, each under the file's size and
// time of last writing: a file whose size and time are the same is not opened again, so a
// lookup after the first reads no font where the platform lists files without their names
// (the Windows Fonts folders).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/installed_face.h"

namespace tilemo {

/// A font file as its folder lists it, without opening it.
struct ListedFile {
  std::string path;            ///< engine path form
  std::uint64_t size = 0;      ///< in bytes
  std::uint64_t modified = 0;  ///< the time of its last writing, in the system's own units
};

/// A font file and the descriptions of its faces, as they were when it had that size and time.
struct CachedFile {
  ListedFile file;
  std::vector<InstalledFace> faces;  ///< none for a file that is no outline font
};

/// The cache as text: a first line naming its version, then a line a file and a line a face,
/// fields separated by tabs, a tab, line break or '%' in a name written as %09, %0A, %0D, %25.
std::string WriteFaceCache(const std::vector<CachedFile>& files);

/// The cache read back; empty for text of another version or that is malformed anywhere, so
/// that a damaged cache is made again rather than trusted.
std::vector<CachedFile> ReadFaceCache(std::string_view text);

/// The faces of files, from the cache where a file's path, size and time are the cache's, else
/// described now (describe: every face of the file). `cache` becomes the files' entries as they
/// are now, in their order; the result says whether any file was described (the cache to write
/// again) and gives every face.
struct CachedFaces {
  std::vector<InstalledFace> faces;
  bool described = false;
};
CachedFaces FacesOfFiles(const std::vector<ListedFile>& files, std::vector<CachedFile>& cache,
                         const std::function<std::vector<InstalledFace>(const std::string& path)>& describe);

}  // namespace tilemo
