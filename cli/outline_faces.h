// What FreeType reads of an outline font file's faces: family names, format, style, glyphs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installed_faces.h"

namespace tilemo::cli {

/// Reads the faces of TrueType and OpenType fonts and their collections, through one FreeType
/// library for a whole list of files.
class OutlineFaceReader {
 public:
  OutlineFaceReader();
  ~OutlineFaceReader();
  OutlineFaceReader(const OutlineFaceReader&) = delete;
  OutlineFaceReader& operator=(const OutlineFaceReader&) = delete;

  /// Every face of the file (engine path form), each its default instance; none when the file
  /// is no TrueType or OpenType font with outlines, or cannot be read.
  std::vector<InstalledFace> Faces(const std::string& path);
  /// One face of the file; none when it cannot be read as one with outlines.
  std::optional<InstalledFace> Face(const std::string& path, int faceIndex);

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

}  // namespace tilemo::cli
