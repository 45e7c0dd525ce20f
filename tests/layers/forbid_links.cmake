# Fails when a target links a library it must do without.
# Run as cmake -DTARGET=<name> -DLINKED=<targets> -DFORBIDDEN=<targets> -P forbid_links.cmake.
cmake_minimum_required(VERSION 3.20)
if(NOT LINKED)
  message(FATAL_ERROR "${TARGET} links nothing: the link list did not reach the check")
endif()
foreach(library ${FORBIDDEN})
  if(library IN_LIST LINKED)
    message(FATAL_ERROR "${TARGET} links ${library}: ${LINKED}")
  endif()
endforeach()
message(STATUS "${TARGET} links ${LINKED}, none of ${FORBIDDEN}")
