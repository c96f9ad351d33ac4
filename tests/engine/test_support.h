// Helpers shared by the engine tests: scratch folders, files, and pictures of expected art.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "base/memory_budget.h"
#include "engine_draw.h"
#include "files/byte_source.h"
#include "files/font_file_path.h"
#include "request/convert_request.h"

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

#ifndef _WIN32
/// Runs body as a user without privileges: directly when the tests do not run as root, else in
/// a child process that has become nobody, since root may read and write every file. A failed
/// expectation inside fails the calling test.
void RunUnprivileged(const std::function<void()>& body);
#endif

/// A request's outcome together with the art its sink received.
struct Conversion {
  ConversionOutcome outcome;
  std::string art;  ///< empty unless outcome.artWritten()
};

/// The path of a font list entry: the entry inside ./font/, as the dialog opens it.
FilePath FontEntry(const std::string& name);

/// Runs a request whose font is an entry of ./font/ (none: nothing selected), art in a string.
Conversion Convert(const std::string& text, const std::string& fg, const std::string& bg,
                   const std::optional<std::string>& fontName);
/// Runs any request, art in a string.
Conversion Convert(const ConvertRequest& request);

/// A render's result together with the art its sink received.
struct Rendered {
  RenderResult result;
  std::string art;
};

/// Renders a JIS text from a font read through any byte source.
Rendered RenderFrom(ByteSource& font, const std::string& jis, const std::string& fg,
                    const std::string& bg, MemoryBudget& budget);
/// Renders a JIS text from font bytes read `chunk` bytes at a time (0: in whole blocks).
Rendered RenderBytes(const std::string& font, const std::string& jis, const std::string& fg = "#",
                     const std::string& bg = ".", std::size_t chunk = 0);

}  // namespace tilemo::testing
