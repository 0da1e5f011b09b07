# Packages with CPack (a Debian package on Linux, a zip for Windows), and
# `cmake --build B --target uninstall`, which removes what
# `cmake --install B` put there.
set(CPACK_PACKAGE_NAME bitlab)
set(CPACK_PACKAGE_VENDOR "the bitlab developers")
set(CPACK_PACKAGE_CONTACT "${BITLAB_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console programs that teach bit-level work on integers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME bitlab-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BITLAB_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
  # The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the rest.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${BITLAB_PROGRAM_COUNT_WORD_CAPITAL} small interactive console programs that show the bits of a number,
the shift and logic operators, rotation, Gray code, packing text into
32-bit words, an XOR pad cipher, bit fields, conversion by division,
powers of two and classic bit tricks. Students and teachers run them in a
terminal, type numbers and watch the bits. The bitlab command lists them
and starts one by name.")
endif()
include(CPack)

configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake VERBATIM)
