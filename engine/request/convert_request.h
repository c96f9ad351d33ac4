// The engine's front door: one conversion request and the view it reports to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tilemo {

/// The four inputs of one Convert command, copied from the dialog; all texts are code page 932 bytes.
struct ConvertRequest {
  std::string sourceText;               ///< the text to draw, as typed (Shift-JIS)
  std::string foreground;               ///< cell for an inked pixel, any length
  std::string background;               ///< cell for a blank pixel, any length
  std::optional<std::string> fontName;  ///< selected font list entry; none when nothing is selected
};

/// Where a conversion shows its outcome; implemented by the main window and by the command-line tool.
class ConversionView {
 public:
  virtual ~ConversionView() = default;
  /// Replaces the status line; the empty text clears it.
  virtual void ShowStatus(const std::string& text) = 0;
  /// Replaces the whole output with the finished text art.
  virtual void ShowOutput(const std::string& art) = 0;
  /// Told, just before ShowOutput, which characters (0-based positions in the text) found no
  /// bitmap and were left out of the art. The window has no place for this; the command-line
  /// tool warns with it so that nothing disappears silently.
  virtual void NoteLeftOut(const std::vector<std::size_t>& /*characterIndices*/) {}
};

/// Checks the request, converts and renders it, and reports through the view.
/// Throws FontFileError when the font cannot be opened or read (after the status line was
/// cleared, before the output is touched), and std::bad_alloc when memory runs out.
void RunConversion(const ConvertRequest& request, ConversionView& view);

/// RunConversion with the font given by its path instead of a font list entry: the same checks
/// and reports in the same order, except that a font is always selected (fontName is ignored).
/// For the command-line tool, whose font may lie anywhere.
void RunConversionWithFontPath(const ConvertRequest& request, const std::string& fontPath,
                               ConversionView& view);

/// The path under which a font list entry is opened: the font folder prefix followed by the name.
std::string FontPathFor(const std::string& fontName);

}  // namespace tilemo
