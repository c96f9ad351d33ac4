# HarfBuzz as the Windows and the WebAssembly builds link it: the initial cache with which
# scripts/build-deps.sh configures Debian's unchanged HarfBuzz sources (cmake -C), the same for
# both targets. The native build links Debian's own libharfbuzz.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# A static library, linked into the programs and the page's one WebAssembly module.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
# The engine reads a face's OpenType tables itself (through FreeType, which has the font open)
# and asks HarfBuzz only which glyph a layout feature puts in place of another: no FreeType,
# GLib, ICU or Graphite in HarfBuzz, no subsetter, no programs.
foreach(library FREETYPE GLIB ICU GRAPHITE2 GOBJECT INTROSPECTION)
  set(HB_HAVE_${library} OFF CACHE BOOL "")
endforeach()
set(HB_BUILD_SUBSET OFF CACHE BOOL "")
set(HB_BUILD_UTILS OFF CACHE BOOL "")
# No POSIX threads: mingw-w64 would then need its winpthread library beside the static
# programs. HarfBuzz's locks become Windows critical sections there and std::mutex in the page.
set(CMAKE_DISABLE_FIND_PACKAGE_Threads ON CACHE BOOL "")
# HarfBuzz's CMake file names the include folder in its exported target before it includes
# GNUInstallDirs, which would leave "/harfbuzz" there; named in the cache, it is set from the
# start (GNUInstallDirs keeps a value already cached).
set(CMAKE_INSTALL_INCLUDEDIR include CACHE PATH "")
# HarfBuzz's smallest configuration: OpenType layout without the shapers' extras, Apple's
# tables, the deprecated API or locks (the engine asks from one thread); what the engine asks
# for (a face's lookups and their substitutions) is all in it, and what HarfBuzz adds to the
# page's WebAssembly is an eighth smaller for it (125 KB, not 144 KB).
set(CMAKE_CXX_FLAGS "-DHB_TINY" CACHE STRING "")
