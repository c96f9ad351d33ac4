# libpng as the Windows and the WebAssembly builds link it: the initial cache with which
# scripts/build-deps.sh configures Debian's unchanged libpng sources (cmake -C), the same for
# both targets. The native build links Debian's own libpng.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# A static library alone, linked into the programs and the page's one WebAssembly module:
# neither the shared library nor libpng's own programs and tests, which would need it.
set(PNG_SHARED OFF CACHE BOOL "")
set(PNG_STATIC ON CACHE BOOL "")
set(PNG_EXECUTABLES OFF CACHE BOOL "")
set(PNG_TESTS OFF CACHE BOOL "")
# libpng's processor-specific code speeds up reading, which the engine never does; without it
# both targets compile the same portable C.
set(PNG_HARDWARE_OPTIMIZATIONS OFF CACHE BOOL "")
# The library and its headers installed, which FindPNG finds; no manual pages, pkg-config
# files, libpng-config or CMake export files.
foreach(part FILES EXECUTABLES PROGRAMS EXPORT)
  set(SKIP_INSTALL_${part} ON CACHE BOOL "")
endforeach()
