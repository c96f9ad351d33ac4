// Helpers shared by the engine tests: scratch folders, files, and pictures of expected art.
#pragma once

#include <initializer_list>
#include <string>

namespace tilemo::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Makes `path` the current folder for the lifetime of the object.
class CurrentDir {
 public:
  explicit CurrentDir(const std::string& path);
  ~CurrentDir();

 private:
  std::string previous_;
};

/// Writes bytes to a file, creating it or replacing it.
void WriteFile(const std::string& path, const std::string& bytes);
/// Creates a folder (parents must exist).
void MakeDir(const std::string& path);
/// The whole contents of a file.
std::string ReadFile(const std::string& path);

/// The art a picture stands for: each picture row with '#' and '.' replaced by the two cells,
/// followed by CR LF.
std::string Art(std::initializer_list<const char*> picture, const std::string& foreground = "#",
                const std::string& background = ".");

/// A BDF glyph block: STARTCHAR name, BBX with the width, BITMAP, the rows and ENDCHAR, LF lines.
std::string Glyph(const std::string& name, int width, std::initializer_list<const char*> rows);

/// A small font: a header, the blocks given, and ENDFONT.
std::string Font(std::initializer_list<std::string> glyphs);

}  // namespace tilemo::testing
