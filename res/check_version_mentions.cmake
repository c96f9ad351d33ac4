# Fails when a document names a version other than the project's: the version is kept in
# project() alone, and the documents that must spell it out are checked against it.
# Usage: cmake -DVERSION=<project version> -DFILES=<file;file...> -P check_version_mentions.cmake
set(patterns
  "TilemoMaker-([0-9][0-9.]*)-win64"   # the Windows package's zip
  "tilemo_([0-9][0-9.]*)_amd64"        # the Debian package
  "Tilemo Maker ([0-9][0-9.]*[0-9])"   # a title with its version
  "Version ([0-9][0-9.]*[0-9])")
set(wrong "")
set(found 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  foreach(pattern IN LISTS patterns)
    string(REGEX MATCHALL "${pattern}" mentions "${text}")
    foreach(mention IN LISTS mentions)
      string(REGEX REPLACE "${pattern}" "\\1" version "${mention}")
      math(EXPR found "${found} + 1")
      if(NOT version STREQUAL VERSION)
        string(APPEND wrong "\n  ${file}: ${mention}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "the project's version is ${VERSION}, but these say otherwise:${wrong}")
endif()
message(STATUS "${found} version mentions, all ${VERSION}")
