# The browser build's toolchain: Debian's Emscripten as it comes.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
