# bitlab_program(NAME SOURCES... [DEFINES D...] [LIBRARIES L...])
#
# Declares one deliverable: build/bin/NAME on the real console layer,
# installed into the programs' folder, and, with the tests (or
# BITLAB_TEST_PROGRAMS), build/recorded/NAME on the layer that records
# every console operation instead of performing it (no real waits, no key
# reads). Both link what the programs share (programs/common) and get the
# command-line conventions (--help, --version) from the catalog. In the
# web build (Emscripten) the program is JavaScript and WebAssembly, the
# site (web/) is what gets installed, and there is no recorded build.
function(bitlab_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEFINES;LIBRARIES")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  if(NOT EMSCRIPTEN)  # a page starts its program with no command line
    list(APPEND sources ${PROJECT_SOURCE_DIR}/programs/common/command_line.cpp)
  endif()
  # The program's own code, compiled once for both of its builds.
  add_library(${name}_code OBJECT ${sources})
  target_link_libraries(${name}_code PUBLIC ${arg_LIBRARIES} bitlab_common PRIVATE bitlab_warnings)
  target_compile_definitions(${name}_code PRIVATE ${arg_DEFINES} BITLAB_PROGRAM_NAME="${name}")
  target_include_directories(${name}_code PRIVATE ${BITLAB_GENERATED_DIR})
  set(variants ${name})
  # (The web build has none: node runs the page's own programs.)
  if(BITLAB_MAKE_TEST_PROGRAMS AND NOT EMSCRIPTEN)
    list(APPEND variants ${name}_recorded)
  endif()
  foreach(target IN LISTS variants)
    add_executable(${target})
    target_link_libraries(${target} PRIVATE ${name}_code bitlab_warnings)
    set_property(GLOBAL APPEND PROPERTY BITLAB_PROGRAMS ${target})
  endforeach()
  target_link_libraries(${name} PRIVATE bitlab_console)
  if(EMSCRIPTEN)
    bitlab_web_program(${name})
  else()
    bitlab_install_program(${name})
  endif()
  if(TARGET ${name}_recorded)
    target_link_libraries(${name}_recorded PRIVATE bitlab_console_recorded)
    set_target_properties(${name}_recorded PROPERTIES
      OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/recorded)
  endif()
endfunction()

# The web build: the page's program (bin/NAME.js and .wasm, a module that
# the page starts afresh for every run; the site packs the two into one
# script, web/tools/pack_program.js), which the tables run in node too
# (web/tools/node_run.js).
function(bitlab_web_program name)
  target_link_options(${name} PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=bitlabProgram -sENVIRONMENT=web)
  set_target_properties(${name} PROPERTIES SUFFIX .js)
endfunction()

# bitlab_install_program(TARGET): installs a program into bin/. A stripped
# install (cmake --install --strip, and CPack, which strips) also removes
# the .comment and .note sections and the symbols no relocation needs, as
# Debian's dh_strip does; the build ID (.note.gnu.build-id) stays.
function(bitlab_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(WIN32 OR NOT CMAKE_STRIP)
    return()
  endif()
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded \"${installed}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
endfunction()

# Test tools of the programs' test builds, made beside them (a cross build
# for another architecture makes its own): libraries that a test preloads
# into a program, so that time() gives a second it chose (fixed_time), or
# the terminal refuses every change of its modes (refused_modes).
function(bitlab_test_preloads)
  if(NOT BITLAB_MAKE_TEST_PROGRAMS OR WIN32 OR EMSCRIPTEN)
    return()
  endif()
  foreach(preload fixed_time refused_modes)
    add_library(bitlab_${preload} MODULE ${PROJECT_SOURCE_DIR}/tests/support/${preload}.cpp)
    target_link_libraries(bitlab_${preload} PRIVATE bitlab_warnings)
    set_target_properties(bitlab_${preload} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test-tools)
  endforeach()
endfunction()

