# Holds the copy of the piece tables in one file to what piece_tables writes:
#   cmake -DTABLES=... -DFORMAT=markdown|man|html -DFILE=... -P check_piece_tables.cmake
# The copy stands between the line that names "piece_tables FORMAT" and the line that says
# "End of the piece tables.".
execute_process(COMMAND ${TABLES} ${FORMAT} OUTPUT_VARIABLE written RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "piece_tables ${FORMAT} failed: ${status}")
endif()
file(READ ${FILE} text)
string(FIND "${text}" "piece_tables ${FORMAT}" begin)
string(FIND "${text}" "End of the piece tables." end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${FILE}: no copy of the piece tables between the markers")
endif()
string(SUBSTRING "${text}" ${begin} -1 from_begin)
string(FIND "${from_begin}" "\n" line_end)
math(EXPR first "${begin} + ${line_end} + 1")
# The end marker's own line starts after the last newline before it.
string(SUBSTRING "${text}" 0 ${end} before_end)
string(FIND "${before_end}" "\n" last_newline REVERSE)
math(EXPR length "${last_newline} + 1 - ${first}")
string(SUBSTRING "${text}" ${first} ${length} copy)
if(NOT copy STREQUAL written)
  file(WRITE ${OUT} "${written}")
  message(FATAL_ERROR "${FILE}: the piece tables differ from `piece_tables ${FORMAT}` "
                      "(written to ${OUT}; put it between the markers)")
endif()
message(STATUS "${FILE}: the piece tables are as piece_tables ${FORMAT} writes them")
