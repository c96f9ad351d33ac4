# FreeType as the Windows and the WebAssembly builds link it: the initial cache with which
# scripts/build-deps.sh configures Debian's unchanged FreeType sources (cmake -C), the same for
# both targets so that both draw alike. The native build links Debian's own libfreetype.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# A static library, linked into the programs and the page's one WebAssembly module.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
# FreeType's own code and zlib: each other optional library would be one more to build for both
# targets. zlib is the one the engine links already (scripts/build-deps.sh names its file), so
# FreeType's gzip module does not bring the copy in its sources, whose symbols would clash with
# it in every program that links both.
set(FT_REQUIRE_ZLIB ON CACHE BOOL "")
foreach(library BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${library} ON CACHE BOOL "")
endforeach()
