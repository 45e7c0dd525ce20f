# Fails when the committed text font differs from what tools/make_cp437_font.py makes of GNU
# Unifont; skipped when Debian's unifont package, which the test command installs, is not.
# Run as cmake -DROOT=<source tree> -DPYTHON=<python3> -DOUT=<file> -P font_from_unifont.cmake.
cmake_minimum_required(VERSION 3.20)
set(hex /usr/share/unifont/unifont.hex)
if(NOT EXISTS ${hex})
  message(FATAL_ERROR "${hex} is not installed: skipped (Debian package unifont)")
endif()
execute_process(COMMAND ${PYTHON} ${ROOT}/tools/make_cp437_font.py ${hex} OUTPUT_FILE ${OUT}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "tools/make_cp437_font.py failed: ${made}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${ROOT}/src/platform/font_cp437.cpp
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "src/platform/font_cp437.cpp is not what Unifont gives; see diff ${OUT} "
                      "src/platform/font_cp437.cpp")
endif()
message(STATUS "src/platform/font_cp437.cpp is Unifont's code page 437")
