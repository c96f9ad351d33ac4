#include "cp932_text_source.h"

#include <string>

#include "text/cp932.h"

namespace tilemo::cli {

std::unique_ptr<GlyphLine> Cp932TextSource::Read(std::string_view text, std::string_view foreground,
                                                 std::string_view background, MemoryBudget& budget) {
  return inner_->Read(Cp932ToUtf8(text), foreground, background, budget);
}

}  // namespace tilemo::cli
