# The arm64 Linux build's toolchain: Debian's cross compiler with the arm64 C and C++ libraries
# that its packages bring, and the libraries the window links (SDL2, Xlib, zlib) from Debian's
# arm64 packages, unpacked by scripts/arm64.sh into the build folder's arm64-libraries/ (a
# folder of Debian's own layout, so not a sysroot for the compiler: it has no C library).
# qemu runs what the build made.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(kerval_arm64_libraries ${CMAKE_BINARY_DIR}/arm64-libraries)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${kerval_arm64_libraries})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's headers of the target's own (SDL's configuration) stand in the multiarch folder,
# which the cross compiler does not search.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${kerval_arm64_libraries}/usr/include/aarch64-linux-gnu)
# Where the libraries that SDL2 and Xlib need in turn stand, for the linker to resolve their
# symbols (the folder's library-folders names them). A variable over the cache's flags rather
# than their first value: the folders are known only once the packages are there, maybe after
# the first configure.
get_property(kerval_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT EXISTS ${kerval_arm64_libraries}/library-folders AND NOT kerval_in_try_compile)
  message(FATAL_ERROR "${kerval_arm64_libraries} holds no arm64 libraries: scripts/arm64.sh "
                      "fetches them (scripts/arm64.sh --build-dir ${CMAKE_BINARY_DIR})")
endif()
if(EXISTS ${kerval_arm64_libraries}/library-folders)
  file(STRINGS ${kerval_arm64_libraries}/library-folders kerval_arm64_link_folders)
  list(TRANSFORM kerval_arm64_link_folders PREPEND ${kerval_arm64_libraries}/)
  string(JOIN : kerval_arm64_link_folders ${kerval_arm64_link_folders})
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -Wl,-rpath-link,${kerval_arm64_link_folders}")
endif()
# The program finds them when it runs through LD_LIBRARY_PATH, as the emulator sets it, not
# through a run path into this folder.
set(CMAKE_SKIP_BUILD_RPATH ON)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/arm64-run.sh
                                  ${kerval_arm64_libraries})
