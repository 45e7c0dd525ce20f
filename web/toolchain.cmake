# The browser build's toolchain: Debian's Emscripten, plus what its C++ library still lacks.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
string(APPEND CMAKE_CXX_FLAGS_INIT " -include ${CMAKE_CURRENT_LIST_DIR}/library_compat.hpp")
