# The compile settings every build of the project shares: the native and Windows builds from the
# top folder, and the page's WebAssembly build from web/.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(TILEMO_WERROR "Treat compiler warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wpedantic)
  if(TILEMO_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
