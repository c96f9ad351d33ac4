// A second, deliberately plain reading of the renderer's steps, for differential fuzzing: one
// line at a time, every slot with its own rows, the assembly as a literal take-and-remove.
// Where the format leaves a choice, it makes the engine's documented one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tilemo::fuzz {

struct PlainResult {
  bool characterMissing = false;
  std::string art;
  std::vector<std::size_t> leftOut;
};

/// Renders jisText from the font bytes with the two cells, step by step.
PlainResult PlainRender(const std::string& fontBytes, const std::string& jisText,
                        const std::string& foreground, const std::string& background);

}  // namespace tilemo::fuzz
