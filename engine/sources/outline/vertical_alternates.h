// The glyphs an OpenType font draws in vertical text in place of its horizontal ones: the
// single substitutions of its `vert` and `vrt2` features (turned brackets, dashes and long
// vowel marks, punctuation and small kana set in the upper right), found through HarfBuzz.
// A font whose alternates contradict its vertical presentation forms has none.
// Only this layer's sources include it: it needs FreeType's headers.
#pragma once

#include <map>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/memory_budget.h"

struct hb_face_t;
struct hb_set_t;

namespace tilemo {

/// A face's vertical alternates, looked up in its GSUB table as read through FreeType (which
/// has the font open already, from whatever bytes it came). Each glyph is looked up once.
class VerticalAlternates {
 public:
  /// The face must outlive this.
  explicit VerticalAlternates(FT_Face face);
  ~VerticalAlternates();
  VerticalAlternates(const VerticalAlternates&) = delete;
  VerticalAlternates& operator=(const VerticalAlternates&) = delete;

  /// The glyph vertical text draws for `glyph`; 0 when the font has none of its own. The tables
  /// HarfBuzz reads are claimed from the budget the first time; throws std::bad_alloc past it.
  unsigned Of(unsigned glyph, MemoryBudget& budget);

 /// What HarfBuzz's table callback reads through: the face, and the budget of the call.
  struct TableReading {
    FT_Face face;
    MemoryBudget* budget = nullptr;
    bool refused = false;  // a table was past the budget
  };

 private:
  /// What the font's lookups put in place of the glyph; 0 for nothing.
  unsigned Substitute(unsigned glyph) const;
  /// False for a font whose alternates contradict its own vertical presentation forms.
  bool AgreesWithPresentationForms() const;

  struct FaceDone {
    void operator()(hb_face_t* face) const;
  };
  struct SetDone {
    void operator()(hb_set_t* set) const;
  };

  TableReading reading_;
  std::unique_ptr<hb_face_t, FaceDone> face_;
  std::unique_ptr<hb_set_t, SetDone> lookups_;  // of `vrt2` and `vert`, in every script; once asked
  bool trusted_ = true;  // the alternates agree with the presentation forms
  std::map<unsigned, unsigned> alternateOf_;
};

}  // namespace tilemo
