# FreeType for every build, found once at the top so that each folder sees the same imported
# target: Debian's natively, and in the cross builds the static one scripts/build-deps.sh
# built, whose folder is a search root (Freetype_ROOT).
find_package(Freetype REQUIRED)
if(CMAKE_CROSSCOMPILING)
  # That static FreeType inflates with the zlib the engine links, a need CMake's FindFreetype
  # does not know of: zlib follows it on every link line.
  find_package(ZLIB REQUIRED)
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
endif()
