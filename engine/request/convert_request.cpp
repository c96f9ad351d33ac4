#include "request/convert_request.h"

#include "cells/cell_patterns.h"
#include "request/font_folder.h"
#include "request/messages.h"
#include "text/shift_jis.h"
#include "layout/text_art_renderer.h"

namespace tilemo {

std::string FontPathFor(const std::string& fontName) { return FontFolderPrefix() + fontName; }

namespace {

// Both entry points share every step; only where the font path comes from differs. With
// explicitFontPath null the path is made from the font list entry.
void Convert(const ConvertRequest& request, const std::string* explicitFontPath,
             ConversionView& view) {
  // The checks run in a fixed order; the first one that fails decides the message.
  if (request.sourceText.empty()) {
    view.ShowStatus(messages::kNoSourceText);
    return;
  }
  if (!IsFullWidthText(request.sourceText)) {
    view.ShowStatus(messages::kNotFullWidth);
    return;
  }
  std::string jisText = request.sourceText;  // the caller's text stays as typed
  ShiftJisToJis(jisText);
  if (request.foreground.empty()) {
    view.ShowStatus(messages::kNoForeground);
    return;
  }
  if (request.background.empty()) {
    view.ShowStatus(messages::kNoBackground);
    return;
  }
  // Cleared before the font is touched, so a file error leaves an empty status line.
  view.ShowStatus(std::string());
  if (explicitFontPath == nullptr && !request.fontName) {
    view.ShowStatus(messages::kNoFontSelected);
    return;
  }
  const std::string fontPath =
      explicitFontPath != nullptr ? *explicitFontPath : FontPathFor(*request.fontName);
  const CellPatternTable table = BuildCellPatterns(request.foreground, request.background);
  const RenderResult result =
      RenderTextArt(jisText, request.foreground, request.background, fontPath, table);
  if (result.characterMissing) {
    view.ShowStatus(messages::kCharacterNotInFont);
    return;
  }
  if (!result.leftOut.empty()) view.NoteLeftOut(result.leftOut);
  view.ShowOutput(result.art);
}

}  // namespace

void RunConversion(const ConvertRequest& request, ConversionView& view) {
  Convert(request, nullptr, view);
}

void RunConversionWithFontPath(const ConvertRequest& request, const std::string& fontPath,
                               ConversionView& view) {
  Convert(request, &fontPath, view);
}

}  // namespace tilemo
