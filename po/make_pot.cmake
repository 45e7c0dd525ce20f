# Writes the template of every message the program marks (tr, tr_context, tr_plural and their
# _noop marks) from the sources under src/, the words of the desktop entry and the metainfo, and
# the page's:
# cmake -DROOT=... -DOUT=... -P make_pot.cmake.
# Locations name the file alone, so that moving a line elsewhere in it changes nothing here.
if(NOT ROOT OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DROOT=SOURCE_ROOT -DOUT=FILE -P make_pot.cmake")
endif()
find_program(XGETTEXT xgettext REQUIRED)
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.hpp)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --sort-output --add-location=file
          --package-name=kerval --force-po --add-comments=TRANSLATORS:
          --keyword --keyword=tr --keyword=tr_context:1c,2 --keyword=tr_plural:1,2
          --keyword=tr_context_plural:1c,2,3 --keyword=tr_noop --keyword=tr_context_noop:1c,2
          --output=${OUT} ${sources}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE told)
# Its only warning on a good run asks for a bug address that the header does without.
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${told}")
endif()
# The desktop entry's words (not its name) and the metainfo's (by gettext's rules for
# metainfo), which msgfmt writes back into them at build time (dist/CMakeLists.txt).
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --sort-output --add-location=file --join-existing
          --keyword --keyword=GenericName --keyword=Comment --keyword=Keywords
          --output=${OUT} dist/kerval.desktop.in dist/kerval.metainfo.xml.in
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE told)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed on dist/: ${told}")
endif()
# The page's messages: those its scripts write (marked tr), and the texts of its HTML, which
# web/page_texts.py finds and the page's script translates in place.
file(GLOB page_scripts RELATIVE ${ROOT} ${ROOT}/web/*.js)
list(SORT page_scripts)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --sort-output --add-location=file --join-existing
          --language=JavaScript --keyword --keyword=tr --add-comments=TRANSLATORS:
          --output=${OUT} ${page_scripts}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE told)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed on web/: ${told}")
endif()
find_program(PYTHON3 python3 REQUIRED)
get_filename_component(page_pot ${OUT} DIRECTORY)
set(page_pot ${page_pot}/page_texts.pot)
execute_process(COMMAND ${PYTHON3} web/page_texts.py pot web/index.html OUTPUT_FILE ${page_pot}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE told)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "web/page_texts.py failed: ${told}")
endif()
find_program(MSGCAT msgcat REQUIRED)
execute_process(COMMAND ${MSGCAT} --use-first --sort-output --add-location=file
                        --output-file=${OUT} ${OUT} ${page_pot}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE told)
file(REMOVE ${page_pot})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msgcat failed: ${told}")
endif()
# The creation date alone would change the file at every run.
file(READ ${OUT} template)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" template "${template}")
# Every text is UTF-8, and a catalogue begun from the template with msginit says so.
string(REPLACE "charset=CHARSET" "charset=UTF-8" template "${template}")
file(WRITE ${OUT} "${template}")
