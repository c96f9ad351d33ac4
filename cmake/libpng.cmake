# libpng, for the engine's PNG writer and for the tests that read its pictures back: Debian's
# natively; in the cross builds the static one scripts/build-deps.sh built, whose folder
# scripts/build.sh and scripts/build-web.sh give as PNG_ROOT. A cross build looks for libraries
# only below its toolchain's search roots, where PNG_ROOT alone is not looked in, so that folder
# becomes one. FindPNG's PNG::PNG brings zlib with it (ZLIB::ZLIB, found as the engine finds it).
if(CMAKE_CROSSCOMPILING AND PNG_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PNG_ROOT})
endif()
find_package(PNG REQUIRED)
