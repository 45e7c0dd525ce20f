# Fails when SDL shows up outside the platform: only src/platform/*.cpp may include it (its
# headers stay free of it, so nothing includes it through them), and besides only the SDL
# backend's own tests in tests/e2e/, which post SDL events to it, and the bare SDL program that
# the measurements hold the window against.
# Run as cmake -DROOT=<source tree> -P sdl_isolation.cmake.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(include_pattern "#[ \t]*include[ \t]*[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
set(allowed_pattern "^(src/platform/[^/]+\\.(c|cc|cpp|cxx)|tests/e2e/.*|bench/bare_window/.*)$")

file(GLOB_RECURSE sources RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/src/* ${ROOT}/tests/* ${ROOT}/tools/* ${ROOT}/bench/*)
set(scanned 0)
set(offenders "")
set(allowed_users "")
foreach(source ${sources})
  if(NOT source MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inc)$")
    continue()
  endif()
  math(EXPR scanned "${scanned} + 1")
  file(STRINGS ${ROOT}/${source} includes REGEX "${include_pattern}")
  if(includes)
    if(source MATCHES "${allowed_pattern}")
      list(APPEND allowed_users ${source})
    else()
      list(APPEND offenders ${source})
    endif()
  endif()
endforeach()

# The scan must see the tree and recognise the include where it is known to be.
if(scanned LESS 10)
  message(FATAL_ERROR "only ${scanned} source files found under ${ROOT}")
endif()
if(NOT "src/platform/sdl_backend.cpp" IN_LIST allowed_users)
  message(FATAL_ERROR "the scan did not find SDL in src/platform/sdl_backend.cpp")
endif()
if(offenders)
  list(JOIN offenders "\n  " listing)
  message(FATAL_ERROR "SDL is included outside the platform:\n  ${listing}")
endif()

# Finding and linking SDL belongs to the platform's build file, and to those of these tests and
# of the bare SDL window.
file(GLOB_RECURSE build_files RELATIVE ${ROOT} ${ROOT}/src/CMakeLists.txt
     ${ROOT}/tests/CMakeLists.txt ${ROOT}/tools/CMakeLists.txt ${ROOT}/bench/CMakeLists.txt)
list(APPEND build_files CMakeLists.txt)
foreach(build_file ${build_files})
  if(build_file MATCHES "^(src/platform|tests/e2e|bench/bare_window)/CMakeLists.txt$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${build_file} links REGEX "SDL2::|find_package\\(SDL2")
  if(links)
    message(FATAL_ERROR "${build_file} links SDL itself: ${links}")
  endif()
endforeach()
message(STATUS "SDL stays in the platform: ${scanned} files scanned")
