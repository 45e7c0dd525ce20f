# The committed po/kerval.pot holds the messages the sources mark, as `cmake --build build-test
# --target pot` writes them; and po/LINGUAS names every catalogue of po/ and no other.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DOUT=${OUT} -P ${ROOT}/po/make_pot.cmake
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "po/kerval.pot could not be written again")
endif()
file(READ ${OUT} fresh)
file(READ ${ROOT}/po/kerval.pot committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "po/kerval.pot is not the sources' messages: run "
                      "`cmake --build build-test --target pot` and commit it (diff: ${OUT})")
endif()
file(STRINGS ${ROOT}/po/LINGUAS listed REGEX "^[^#]")
file(GLOB present RELATIVE ${ROOT}/po ${ROOT}/po/*.po)
string(REPLACE ".po" "" present "${present}")
foreach(language ${present})
  if(NOT language IN_LIST listed)
    message(FATAL_ERROR "po/${language}.po is not named in po/LINGUAS")
  endif()
endforeach()
