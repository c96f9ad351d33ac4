// Fontconfig, loaded when a family name is first looked up rather than when tilemo starts: most
// runs name a font file or a bitmap font and never need it, and loading it with its own
// dependencies costs a run that draws one word about a third of its time.
#pragma once

#include <fontconfig/fontconfig.h>

namespace tilemo {

/// The fontconfig functions the installed-font lookup calls, from the shared library.
struct FontconfigLibrary {
  decltype(&FcPatternCreate) patternCreate;
  decltype(&FcPatternDestroy) patternDestroy;
  decltype(&FcPatternAddBool) patternAddBool;
  decltype(&FcPatternAddString) patternAddString;
  decltype(&FcPatternGetString) patternGetString;
  decltype(&FcPatternGetInteger) patternGetInteger;
  decltype(&FcObjectSetBuild) objectSetBuild;
  decltype(&FcObjectSetDestroy) objectSetDestroy;
  decltype(&FcFontList) fontList;
  decltype(&FcFontSetDestroy) fontSetDestroy;
};

/// The library, loaded on the first call and kept for the rest of the run; nullptr when it
/// cannot be loaded, which leaves no installed fonts to find.
const FontconfigLibrary* Fontconfig();

}  // namespace tilemo
