// What an outline font file is, told cheaply: by its first bytes whether it is one at all, and
// from its tables the names and counts a listing shows.
#pragma once

#include <string>
#include <vector>

#include "base/memory_budget.h"
#include "files/byte_source.h"

namespace tilemo {

/// True when the source starts as an outline font does: an sfnt version (0x00010000, 'true',
/// 'OTTO') or a collection's tag ('ttcf'). Reads 4 bytes from the start and leaves the source
/// at its start again; the source must seek.
bool IsOutlineFont(SeekableSource& source);

/// One face of an outline font as a listing shows it.
struct OutlineFaceInfo {
  std::vector<std::string> families;  ///< its family names (UTF-8), as the name table gives them, each once
  std::string format;                 ///< "TrueType", "OpenType", "TrueType collection" or "OpenType collection"
  long glyphs = 0;                    ///< the face's glyph count
  long faces = 1;                     ///< the faces in the file (more than one in a collection)
  bool scalable = true;               ///< drawn at any size; false for a face of bitmap strikes alone
  std::vector<int> fixedSizes;        ///< the pixel sizes of its bitmap strikes, ascending
};

/// Reads the face's names and counts (the source must seek). Throws FontFormatError with
/// FreeType's text for a file it cannot read, FontFileError when the source fails,
/// std::bad_alloc past the budget.
OutlineFaceInfo ReadOutlineFaceInfo(SeekableSource& source, const std::string& path, long faceIndex,
                                    MemoryBudget& budget);

}  // namespace tilemo
