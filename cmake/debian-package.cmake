# What `cmake --install` puts beside the tool (the tool, its man page and completion are
# installed by cli/), and the Debian package that CPack makes of it all:
#   cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build/package --target tilemo tilemo_man_page tilemo_changelog
#   cd build/package && cpack -G DEB        (makes tilemo_<version>_<architecture>.deb)
# scripts/test-package.sh does this and tests the package.
include(GNUInstallDirs)
set(tilemo_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tilemo)

install(FILES README.md DESTINATION ${tilemo_doc_dir})
# Debian's name for a package's licence.
install(FILES LICENSE DESTINATION ${tilemo_doc_dir} RENAME copyright)
# Fonts a system adds for every user; empty as installed.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/tilemo/fonts)

# A Debian package carries a changelog in Debian's format; this one says which release it is.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog ${CMAKE_BINARY_DIR}/changelog)
file(WRITE ${changelog}
  "tilemo (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Tilemo Maker ${PROJECT_VERSION}, built from its sources.\n\n"
  " -- The Tilemo Maker authors <tilemo@users.noreply.invalid>  ${changelog_date}\n")
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9 -n -f -k ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(tilemo_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${tilemo_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilemo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tilemo Maker authors")
set(CPACK_PACKAGE_CONTACT "The Tilemo Maker authors <tilemo@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw Japanese text as text art from bitmap and outline fonts")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "tilemo draws each line of text as text art: every pixel of a character's\n"
  "glyph in a bitmap font becomes a cell of the user's choice (■ for ink and\n"
  "□ for blank by default), the characters side by side, one line of output\n"
  "per pixel row. It reads UTF-8 or Shift-JIS, from its arguments or standard\n"
  "input, and writes only the art to standard output.\n"
  "\n"
  "It reads BDF and PCF fonts, gzip-compressed or not, and finds the X11\n"
  "bitmap fonts of the system by name: the Japanese fonts of xfonts-base\n"
  "(jiskan16, jiskan24, k14) suit it. It draws TrueType and OpenType fonts\n"
  "at any pixel size, in two tones or in shades, found by file or by family\n"
  "name, and several fonts can be drawn from at once.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# tilemo loads fontconfig itself when a family name is looked up, so dpkg-shlibdeps, which reads
# only the libraries it links, cannot see it; the found dependencies are added to this one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libfontconfig1)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
# More bitmap fonts with Japanese glyphs that tilemo finds where Debian installs them.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "xfonts-intl-japanese, xfonts-shinonome, xfonts-kappa20, xfonts-efont-unicode, xfonts-unifont")
set(CPACK_STRIP_FILES ON)
include(CPack)
