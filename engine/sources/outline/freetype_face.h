// One face of a font opened by FreeType over the engine's own byte sources. Only this layer's
// sources include it: it needs FreeType's headers, which the other layers never see.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYSTEM_H

#include "base/memory_budget.h"
#include "files/byte_source.h"

namespace tilemo {

/// The size of a source: as it tells it, else found by seeking: the end is the first offset
/// that reads nothing.
std::uint64_t SourceSize(SeekableSource& source);

/// The pixel sizes of a face's bitmap strikes, ascending, each once: a strike's ppem rounded
/// to whole pixels, as FT_Set_Pixel_Sizes matches it.
std::vector<int> StrikeSizes(FT_Face face);

/// A FreeType library of its own and one face of the font in `source`: read where its bytes lie
/// when the source has them in place, else through it as FreeType asks (the source must seek;
/// it must outlive the face either way). FreeType's allocations are claimed from the budget set
/// with UseBudget while one is set, so a hostile font runs out of budget, not of memory.
class FreeTypeFace {
 public:
  /// Opens face `index` of the font; errors name `path`. Throws FontFormatError with
  /// FreeType's text for a font it cannot read (for an index past the last face, how many
  /// there are), FontFileError when the source fails, std::bad_alloc past the budget.
  FreeTypeFace(SeekableSource& source, const std::string& path, long index, MemoryBudget& budget);
  ~FreeTypeFace();
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  FT_Face face() const { return face_.get(); }
  FT_Library library() const { return library_.get(); }

  /// FreeType's allocations are claimed from `budget` until the next call; nullptr: unbounded.
  void UseBudget(MemoryBudget* budget) { memoryState_.budget = budget; }

  /// Throws for a FreeType call that failed: what the source threw while FreeType read it,
  /// std::bad_alloc when FreeType ran out of budget, else FontFormatError naming the path,
  /// "doing" (what was asked: "cannot open the face") and FreeType's text.
  void Check(FT_Error error, const std::string& doing);

 private:
  struct MemoryState {
    MemoryBudget* budget = nullptr;
    bool exhausted = false;  // an allocation was refused by the budget
  };
  struct ReadAhead {
    std::uint64_t start = 0;
    std::vector<char> bytes;    // from start; shorter at the end of the source
    std::uint64_t lastUse = 0;  // 0: holds nothing
  };
  struct StreamState {
    SeekableSource* source = nullptr;
    std::exception_ptr failure;  // what the source threw, kept across FreeType's C frames
    std::vector<ReadAhead> blocks;
    std::uint64_t clock = 0;
    /// The block that holds `offset`, read now unless it was already; the least recently used
    /// one is read over. Throws what the source throws.
    const ReadAhead& BlockHolding(std::uint64_t offset);
  };
  struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_Library(library); }
  };
  struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };

  // FreeType's callbacks: C functions that must not let an exception through.
  static void* Allocate(FT_Memory memory, long size);
  static void Free(FT_Memory memory, void* block);
  static void* Reallocate(FT_Memory memory, long current, long wanted, void* block);
  static unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);

  // In this order: the memory and the stream outlive the library and the face, and the face
  // goes before its library.
  std::string path_;
  MemoryState memoryState_;
  FT_MemoryRec_ memory_{};
  StreamState streamState_;
  FT_StreamRec stream_{};
  std::unique_ptr<FT_LibraryRec_, LibraryDone> library_;
  std::unique_ptr<FT_FaceRec_, FaceDone> face_;
};

}  // namespace tilemo
