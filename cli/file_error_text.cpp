/*
 * Rewords the engine's kNotAFont reason, passes other reasons through unchanged, and joins the
 * result to the path.
 */
#include "file_error_text.h"

#include "files/font_signature.h"
#include "quoting.h"

namespace tilemo::cli {

std::string FontFormatReasonForUser(const std::string& reason) {
  return reason == kNotAFont ? std::string(kNoFontTilemoReads) : reason;
}

std::string FontFormatErrorForUser(const FontFormatError& error) {
  // Only the path is quoted here.
  return QuoteControls(error.path()) + ": " + FontFormatReasonForUser(error.reason());
}

}  // namespace tilemo::cli
