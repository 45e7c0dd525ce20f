# Draws the Windows icon afresh and compares it with the one kept in dist/windows/; on a
# difference, says how to draw it again.
execute_process(COMMAND ${DRAW} ${OUT} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "kerval_ico failed: ${drawn}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${KEPT} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "dist/windows/kerval.ico is not the icon the program draws now; draw it "
                      "again: build-test/dist/windows/kerval_ico dist/windows/kerval.ico")
endif()
