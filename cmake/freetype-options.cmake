# FreeType as the Windows and the WebAssembly builds link it: the initial cache with which
# scripts/build-deps.sh configures Debian's unchanged FreeType sources (cmake -C), the same for
# both targets so that both draw alike. The native build links Debian's own libfreetype.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# A static library, linked into the programs and the page's one WebAssembly module.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
# FreeType's own code alone: each optional library would be one more to build for both targets.
# Without the system's zlib, FreeType's gzip module inflates with the copy in its sources.
foreach(library ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${library} ON CACHE BOOL "")
endforeach()
