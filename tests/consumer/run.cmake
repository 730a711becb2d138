# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DLIBDIR=... -DMODE=cmake|pkgconfig -P run.cmake
# Installs the project's build into a prefix of its own, builds the consumer
# against that install the way MODE says, and runs it.
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR LIBDIR MODE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run.cmake needs -D${var}=...")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if(MODE STREQUAL "pkgconfig")
    # pkg-config alone must find it: no CMake prefix path.
    set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
    list(APPEND configure -DCONSUMER_USE_PKGCONFIG=ON)
elseif(MODE STREQUAL "cmake")
    list(APPEND configure -DCMAKE_PREFIX_PATH=${prefix})
else()
    message(FATAL_ERROR "MODE is cmake or pkgconfig, not ${MODE}")
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
run(${WORK_DIR}/build/clock-consumer)
if(NOT run_output MATCHES "clock-consumer: ok")
    message(FATAL_ERROR "unexpected output: ${run_output}")
endif()
message(STATUS "${MODE}: ${run_output}")
