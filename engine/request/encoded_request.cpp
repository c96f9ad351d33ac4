/*
 * Checks a request's inputs, draws it through DrawByEncodingFrom and turns the result into an
 * outcome.
 */
#include "request/encoded_request.h"

#include "request/messages.h"

namespace tilemo {

ConversionOutcome RunEncodedConversion(const EncodedRequest& request, const std::vector<FontInput>& fonts,
                                       ArtSink& sink, const ArtFormat& format, MemoryBudget& budget) {
  ConversionOutcome outcome;
  // The first failing check alone sets the status: with both cells empty, kNoForeground is
  // reported.
  if (request.sourceText.empty()) {
    outcome.status = messages::kNoSourceText;
  } else if (request.foreground.empty()) {
    outcome.status = messages::kNoForeground;
  } else if (request.background.empty()) {
    outcome.status = messages::kNoBackground;
  } else if (fonts.empty()) {
    outcome.status = messages::kNoFontSelected;
  }
  // A status set above ends the request before the sink is used.
  if (!outcome.status.empty()) return outcome;
  const EncodedArtOutcome drawn =
      DrawByEncodingFrom(request.sourceText, fonts, request.foreground, request.background, format, sink, budget);
  // This refusal returns without leftOut, which is copied only once art is written.
  if (!drawn.artWritten) {
    outcome.status = messages::kCharacterNotInFont;
    return outcome;
  }
  outcome.artWritten = true;
  outcome.leftOut = drawn.leftOut;
  return outcome;
}

}  // namespace tilemo
