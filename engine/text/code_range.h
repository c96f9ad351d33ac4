// Runs of code points, as the generated Unicode tables hold them.
#pragma once

namespace tilemo {

/// A run of code points, both ends included.
struct CodeRange {
  char32_t first;
  char32_t last;
};

/// Whether c is in one of the ranges [first, last), which are ascending and apart.
inline bool InRanges(char32_t c, const CodeRange* first, const CodeRange* last) {
  while (first < last) {
    const CodeRange* middle = first + (last - first) / 2;
    if (c < middle->first) {
      last = middle;
    } else if (c > middle->last) {
      first = middle + 1;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace tilemo
