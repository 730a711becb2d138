# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# alarms_program(<target> DESCRIPTION "<one line>" [SECTION <n>] [INCLUDE <file>])
#
# For every installed program: --version answers with the project's version
# (the program reads it from ALARMS_VERSION), and its manual page is made at
# build time by help2man from the program's own --help and --version, then
# installed into share/man/man<n> (section 1 unless told). INCLUDE names a
# help2man include file with sections that --help has no room for (EXIT
# STATUS, ENVIRONMENT), relative to the calling folder.
#
# The program runs at build time for that, with nothing of the builder's
# home, display or session in its environment, so that the page is the same
# on every machine.
option(ALARMS_BUILD_MANPAGES "Make the programs' manual pages with help2man" ON)
if(ALARMS_BUILD_MANPAGES)
    find_program(HELP2MAN_PROGRAM help2man)
    if(NOT HELP2MAN_PROGRAM)
        message(FATAL_ERROR "help2man not found: install the Debian package help2man, "
            "or configure with -DALARMS_BUILD_MANPAGES=OFF")
    endif()
endif()

function(alarms_program target)
    cmake_parse_arguments(P "" "DESCRIPTION;SECTION;INCLUDE" "" ${ARGN})
    if(NOT P_DESCRIPTION)
        message(FATAL_ERROR "alarms_program(${target}): DESCRIPTION is missing")
    endif()
    if(NOT P_SECTION)
        set(P_SECTION 1)
    endif()
    target_compile_definitions(${target} PRIVATE ALARMS_VERSION="${PROJECT_VERSION}")
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    # The tests check every program named here.
    set_property(GLOBAL APPEND PROPERTY ALARMS_PROGRAMS "${name}:${P_SECTION}")
    if(NOT ALARMS_BUILD_MANPAGES)
        return()
    endif()
    set(include_args)
    set(include_file)
    if(P_INCLUDE)
        get_filename_component(include_file ${P_INCLUDE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        set(include_args --include=${include_file})
    endif()
    set(folder ${CMAKE_BINARY_DIR}/man/man${P_SECTION})
    set(page ${folder}/${name}.${P_SECTION})
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E env
            --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME --unset=XDG_CACHE_HOME --unset=XDG_STATE_HOME
            --unset=XDG_RUNTIME_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=DBUS_SESSION_BUS_ADDRESS
            --unset=LD_PRELOAD --unset=QT_LOGGING_RULES --unset=QT_MESSAGE_PATTERN
            HOME=~ LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN_PROGRAM} --no-info --section=${P_SECTION} --name=${P_DESCRIPTION} ${include_args}
                --output=${page} $<TARGET_FILE:${target}>
        DEPENDS ${target} ${include_file}
        COMMENT "Manual page ${name}(${P_SECTION}) from ${name} --help"
        VERBATIM)
    add_custom_target(${target}_manpage ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${P_SECTION})
endfunction()
