# Draws every picture into an empty folder and holds docs/ to it:
#   cmake -DRENDER=... -DCOMPARE=... -DDOCS=... -DOUT=... -DELSEWHERE="a.png;b.png" -P check_pictures.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${RENDER} ${OUT} OUTPUT_QUIET RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "render_screens failed: ${drawn}")
endif()
execute_process(COMMAND ${COMPARE} ${DOCS} ${OUT} ${ELSEWHERE} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "docs/ does not hold the pictures the program draws")
endif()
