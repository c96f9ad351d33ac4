#include "request/convert_request.h"

#include "cells/cell_patterns.h"
#include "layout/text_art_renderer.h"
#include "request/font_folder.h"
#include "request/messages.h"
#include "text/shift_jis.h"

namespace tilemo {

FontSource FontSource::ListEntry(const std::optional<FilePath>& entry, const std::string& folderPrefix) {
  if (!entry) return FontSource{};
  // As FontPathFor joins them, keeping a name that has no code page 932 form.
  return FontSource{folderPrefix + *entry};
}

namespace {

ConversionOutcome Refused(const char* status) {
  ConversionOutcome outcome;
  outcome.status = status;
  return outcome;
}

}  // namespace

ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink, std::string_view lineEnd) {
  ArtFormat format;
  format.lineEnd = lineEnd;
  return RunConversion(request, sink, format);
}

ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink, const ArtFormat& format) {
  // The checks run in a fixed order; the first one that fails decides the message.
  if (request.sourceText.empty()) return Refused(messages::kNoSourceText);
  if (!IsFullWidthText(request.sourceText)) return Refused(messages::kNotFullWidth);
  std::string jisText = request.sourceText;  // the caller's text stays as typed
  ShiftJisToJis(jisText);
  if (request.foreground.empty()) return Refused(messages::kNoForeground);
  if (request.background.empty()) return Refused(messages::kNoBackground);
  if (!request.font.path) return Refused(messages::kNoFontSelected);
  const CellPatternTable table = BuildCellPatterns(request.foreground, request.background);
  const RenderResult result = RenderTextArt(jisText, request.foreground, request.background,
                                            *request.font.path, table, sink, format);
  if (result.characterMissing) return Refused(messages::kCharacterNotInFont);
  ConversionOutcome outcome;
  outcome.artWritten = true;
  outcome.leftOut = result.leftOut;
  return outcome;
}

}  // namespace tilemo
