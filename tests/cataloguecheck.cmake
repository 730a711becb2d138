# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The catalogues in translations/ must be what lupdate makes of the sources'
# message IDs and //% source texts: each is updated in a copy and compared.
# Run by CTest: cmake -DLUPDATE=... -DSOURCE_DIR=... -DWORK_DIR=... -P this file
file(GLOB catalogues ${SOURCE_DIR}/translations/*.ts)
if(NOT catalogues)
    message(FATAL_ERROR "no catalogues in ${SOURCE_DIR}/translations")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(stale)
foreach(catalogue IN LISTS catalogues)
    get_filename_component(name ${catalogue} NAME)
    configure_file(${catalogue} ${WORK_DIR}/${name} COPYONLY)
    execute_process(
        COMMAND ${LUPDATE} -silent -locations none -no-obsolete
            ${SOURCE_DIR}/plugin ${SOURCE_DIR}/clock ${SOURCE_DIR}/platform -ts ${WORK_DIR}/${name}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}")
    endif()
    file(READ ${catalogue} committed)
    file(READ ${WORK_DIR}/${name} regenerated)
    if(NOT committed STREQUAL regenerated)
        list(APPEND stale ${name})
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "out of date: ${stale}; regenerate with\n"
        "  lupdate -locations none -no-obsolete plugin clock platform -ts translations/<catalogue>.ts\n"
        "and compare with ${WORK_DIR}")
endif()
