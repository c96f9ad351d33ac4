/*
 * Converts the text, then delegates; the UTF-8 temporary lives only until the inner Read returns.
 */
#include "cp932_text_source.h"

#include <string>

#include "text/cp932.h"

namespace tilemo::cli {

std::unique_ptr<GlyphLine> Cp932TextSource::Read(std::string_view text, MemoryBudget& budget) {
  return inner_->Read(Cp932ToUtf8(text), budget);
}

}  // namespace tilemo::cli
