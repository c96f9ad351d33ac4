#include "sources/outline/vertical_alternates.h"

#include <cstdlib>
#include <new>

#include <hb-ot.h>
#include <hb.h>

#include FT_TRUETYPE_TABLES_H

#include "text/vertical_forms.h"

namespace tilemo {

namespace {

// What a looked-up glyph kept in the map costs: the node and its two numbers.
constexpr std::size_t kAlternateOverhead = 64;

// HarfBuzz asks for a table by its tag; FreeType reads it from the face's own bytes. A C
// callback: nothing may be thrown through HarfBuzz, so a table past the budget is no table
// (HarfBuzz then finds no substitutions) and the refusal is raised after the call.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
  auto& reading = *static_cast<VerticalAlternates::TableReading*>(user);
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(reading.face, tag, 0, nullptr, &length) != 0 || length == 0) return nullptr;
  try {
    if (reading.budget != nullptr) reading.budget->Claim(length);
  } catch (const std::bad_alloc&) {
    reading.refused = true;
    return nullptr;
  }
  auto* bytes = static_cast<FT_Byte*>(std::malloc(length));
  if (bytes == nullptr) {
    reading.refused = true;
    return nullptr;
  }
  if (FT_Load_Sfnt_Table(reading.face, tag, 0, bytes, &length) != 0) {
    std::free(bytes);
    return nullptr;
  }
  return hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(length),
                        HB_MEMORY_MODE_WRITABLE, bytes, std::free);
}

}  // namespace

void VerticalAlternates::FaceDone::operator()(hb_face_t* face) const { hb_face_destroy(face); }
void VerticalAlternates::SetDone::operator()(hb_set_t* set) const { hb_set_destroy(set); }

VerticalAlternates::VerticalAlternates(FT_Face face) : reading_{face} {}

VerticalAlternates::~VerticalAlternates() = default;

unsigned VerticalAlternates::Of(unsigned glyph, MemoryBudget& budget) {
  const auto known = alternateOf_.find(glyph);
  if (known != alternateOf_.end()) return known->second;

  reading_.budget = &budget;
  struct Forget {
    TableReading& reading;
    ~Forget() { reading.budget = nullptr; }
  } forget{reading_};
  if (!face_) {
    face_.reset(hb_face_create_for_tables(ReferenceTable, &reading_, nullptr));
    // Every script's and language's lookups: a font may file its vertical forms under `kana`
    // or `hani` alone, and a character such as 、 belongs to no script of its own.
    const hb_tag_t features[] = {HB_TAG('v', 'r', 't', '2'), HB_TAG('v', 'e', 'r', 't'), HB_TAG_NONE};
    lookups_.reset(hb_set_create());
    hb_ot_layout_collect_lookups(face_.get(), HB_OT_TAG_GSUB, nullptr, nullptr, features, lookups_.get());
    trusted_ = AgreesWithPresentationForms();
  }

  const unsigned alternate = trusted_ ? Substitute(glyph) : 0;
  if (reading_.refused) {
    reading_.refused = false;
    face_.reset();  // its tables are read again, whole, next time
    lookups_.reset();
    throw std::bad_alloc();
  }
  budget.Claim(kAlternateOverhead);
  alternateOf_.emplace(glyph, alternate);
  return alternate;
}

unsigned VerticalAlternates::Substitute(unsigned glyph) const {
  // The glyph's closure under each lookup holds the glyph and what the lookup substitutes for
  // it: one glyph more is the alternate. (HarfBuzz's list of a glyph's alternates answers for
  // alternate substitutions only, and the vertical features use single ones.)
  std::unique_ptr<hb_set_t, SetDone> closure(hb_set_create());
  for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups_.get(), &lookup);) {
    hb_set_clear(closure.get());
    hb_set_add(closure.get(), glyph);
    hb_ot_layout_lookup_substitute_closure(face_.get(), lookup, closure.get());
    hb_set_del(closure.get(), glyph);
    if (hb_set_get_population(closure.get()) == 1) return hb_set_get_min(closure.get());
  }
  return 0;
}

bool VerticalAlternates::AgreesWithPresentationForms() const {
  // A font that maps both a character's vertical presentation form and an alternate for it
  // names one glyph twice. Droid Sans Fallback's table (the "Full" one Debian ships) points its
  // alternates at unrelated ideographs instead; its presentation forms are right, so where
  // the two disagree the alternates are not used at all.
  for (const char32_t c : {U'、', U'。', U'「', U'」', U'（', U'）'}) {
    const unsigned glyph = FT_Get_Char_Index(reading_.face, c);
    const unsigned form = FT_Get_Char_Index(reading_.face, VerticalPresentationForm(c));
    if (glyph == 0 || form == 0) continue;
    const unsigned alternate = Substitute(glyph);
    if (alternate != 0 && alternate != form) return false;
  }
  return true;
}

}  // namespace tilemo
