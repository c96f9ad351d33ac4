# HarfBuzz, for the vertical forms of outline fonts: Debian's natively (its CMake package file,
# harfbuzz::harfbuzz); in the cross builds the static one scripts/build-deps.sh built, whose
# folder scripts/build.sh and scripts/build-web.sh give as harfbuzz_ROOT. A cross build looks
# for packages only below its toolchain's search roots, where harfbuzz_ROOT alone is not looked
# in, so that folder becomes one.
if(CMAKE_CROSSCOMPILING AND harfbuzz_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${harfbuzz_ROOT})
endif()
find_package(harfbuzz REQUIRED CONFIG)
