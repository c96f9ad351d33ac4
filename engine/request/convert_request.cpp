/*
 * Turns a request into one DrawArt call and returns its outcome unchanged.
 */
#include "request/convert_request.h"

#include <memory>

#include "sources/by_name/named_source.h"

namespace tilemo {

ConversionOutcome RunConversion(const ConvertRequest& request, ArtSink& sink) {
  // Without a path this stays empty and DrawArt gets a null font.
  std::optional<NamedSource> font;
  if (request.fontPath) font.emplace(*request.fontPath);
  ArtLayout layout;
  layout.lineEnd = "\r\n";
  return DrawArt({request.sourceText, request.foreground, request.background, TextForm::kShiftJisFullWidth,
                  font ? &*font : nullptr, request.foregroundWhole, request.backgroundWhole},
                 layout, sink);
}

}  // namespace tilemo
