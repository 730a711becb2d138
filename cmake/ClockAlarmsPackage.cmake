# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# What others need to link the clock library: its exported targets (with the
# platform libraries its headers include) as the CMake package ClockAlarms,
# and the pkg-config file statusindicatormenu-alarms.pc. Both find the rest
# relative to where they are installed, whatever the prefix.
include(CMakePackageConfigHelpers)

set(ALARMS_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ClockAlarms")
install(EXPORT ClockAlarmsTargets NAMESPACE ClockAlarms:: DESTINATION ${ALARMS_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ClockAlarmsConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/ClockAlarmsConfig.cmake INSTALL_DESTINATION ${ALARMS_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ClockAlarmsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ClockAlarmsConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/ClockAlarmsConfigVersion.cmake
    DESTINATION ${ALARMS_CMAKE_DIR} COMPONENT dev)

set(ALARMS_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH ALARMS_PKGCONFIG_TO_PREFIX "/prefix/${ALARMS_PKGCONFIG_DIR}" "/prefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/statusindicatormenu-alarms.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/statusindicatormenu-alarms.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/statusindicatormenu-alarms.pc
    DESTINATION ${ALARMS_PKGCONFIG_DIR} COMPONENT dev)
