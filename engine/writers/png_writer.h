// Art as a bitmap picture: a PNG made by libpng, a row at a time.
#pragma once

#include "writers/document_writer.h"

namespace tilemo {

/// Writes a PNG picture, 8-bit RGBA: the blocks one below the other with the gap's blank rows
/// between two, each block as wide as the widest (blank on its right), every pixel scale ×
/// scale pixels of the picture. A pixel of level L is its character's ink at opacity L/255, a
/// blank pixel transparent; when the blank has a colour every pixel is opaque, the ink laid
/// over the blank at L/255. The title goes in a text chunk named Title (tEXt when it is ASCII,
/// else iTXt in UTF-8 with the document's language). A document of no pixels is one blank pixel,
/// since a PNG has at least one.
///
/// The picture is streamed: rows are drawn and compressed one at a time, and only one row of
/// the picture is held, never the whole. Its size is known only once compressed, so Bytes is
/// none. A picture wider or taller than a PNG can be (2^31 − 1 pixels), or whose row cannot be
/// held, ends in std::bad_alloc before anything is written.
///
/// Errors: libpng's are C++ exceptions (std::runtime_error; std::bad_alloc where it ran out of
/// memory, its memory claimed from a MemoryBudget) thrown from its error callback instead of
/// its longjmp, and the sink's own are thrown from inside libpng's write callback. Both pass
/// through libpng's C frames to the caller: x86-64 C carries unwind tables by default (Debian's
/// libpng, the mingw-w64 build's) and WebAssembly's exceptions pass any frame. No setjmp is
/// used, so no destructor is skipped; libpng's structures are freed on the way out.
class PngWriter : public DocumentWriter {
 public:
  std::optional<std::size_t> Bytes(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) override;
  void Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) override;
};

}  // namespace tilemo
