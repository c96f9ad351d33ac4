/*
 * Turns the shared library into a table of typed function pointers, all or nothing, so a caller
 * that gets a table can call each entry without testing it. Load runs once, inside the first call
 * of Fontconfig, and each later call returns the same table or the same nullptr.
 */
#include "catalog/fontconfig_library-posix.h"

#include <dlfcn.h>

#include <optional>

namespace tilemo {

namespace {

// The soname of the library the program was built against (libfontconfig-dev's link names
// libfontconfig.so.1); the functions used here are all in its first version.
constexpr const char* kSoname = "libfontconfig.so.1";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<FontconfigLibrary> Load() {
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  FontconfigLibrary f{};
  const bool all = Resolve(library, "FcPatternCreate", f.patternCreate) &&
                   Resolve(library, "FcPatternDestroy", f.patternDestroy) &&
                   Resolve(library, "FcPatternAddBool", f.patternAddBool) &&
                   Resolve(library, "FcPatternAddString", f.patternAddString) &&
                   Resolve(library, "FcPatternGetString", f.patternGetString) &&
                   Resolve(library, "FcPatternGetInteger", f.patternGetInteger) &&
                   Resolve(library, "FcObjectSetBuild", f.objectSetBuild) &&
                   Resolve(library, "FcObjectSetDestroy", f.objectSetDestroy) &&
                   Resolve(library, "FcFontList", f.fontList) &&
                   Resolve(library, "FcFontSetDestroy", f.fontSetDestroy);
  if (!all) {
    // The handle is closed on this path alone: after success it stays open, since the table's
    // pointers lead into the library.
    dlclose(library);
    return std::nullopt;
  }
  return f;
}

}  // namespace

const FontconfigLibrary* Fontconfig() {
  // The static is set once even if threads race here, and a failed load is kept as well.
  static const std::optional<FontconfigLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace tilemo
