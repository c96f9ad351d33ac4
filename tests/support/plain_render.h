// A second, deliberately plain reading of the renderer's steps, which the equivalence tests and
// the differential fuzzer hold the fast renderer to: one line at a time, every slot with its own
// rows, the assembly as a literal take-and-remove. Where the format leaves a choice, it makes the
// engine's documented one. It shares no code with the engine.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tilemo::reference {

struct PlainResult {
  bool characterMissing = false;
  std::string art;
  std::vector<std::size_t> leftOut;
};

/// Text-mode lines: LF ends a line, a CR before it is dropped, 0x1A ends the bytes.
std::vector<std::string> TextModeLines(const std::string& bytes);

/// Renders jisText from the font bytes with the two cells, step by step.
PlainResult PlainRender(const std::string& fontBytes, const std::string& jisText,
                        const std::string& foreground, const std::string& background);

}  // namespace tilemo::reference
