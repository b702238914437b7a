# Every text of the viewer has its German: lupdate, run over the viewer's sources on a copy of
# the German language file, finds no text new or changed since the file was translated, and
# the file keeps no text the sources no longer have.
#   cmake -DLUPDATE=... -DTS_FILE=... -DINCLUDE_ROOT=... -DSOURCES=a.cpp;b.cpp -DWORK_DIR=...
#         -P check_translations.cmake
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY_FILE ${TS_FILE} ${copy})
execute_process(
    COMMAND ${LUPDATE} -locations none -I ${INCLUDE_ROOT} ${SOURCES} -ts ${copy}
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
    message(FATAL_ERROR "lupdate failed:\n${said}")
endif()
file(READ ${copy} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\""
       untranslated "${text}")
if(untranslated)
    string(REGEX REPLACE "<source>([^<]*)</source>[ \n]*<translation type=\"unfinished\""
           "  \\1" untranslated "${untranslated}")
    string(REPLACE ";" "\n" untranslated "${untranslated}")
    message(FATAL_ERROR "Texts without German in ${TS_FILE} (run `cmake --build BUILD "
                        "--target update_translations` and translate them):\n${untranslated}")
endif()
if(text MATCHES "type=\"(vanished|obsolete)\"")
    message(FATAL_ERROR "${TS_FILE} keeps texts the sources no longer have: remove them")
endif()
