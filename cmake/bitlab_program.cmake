# bitlab_program(NAME SOURCES... [NO_CONSOLE] [DEFINES D...])
#
# Declares one deliverable: build/bin/NAME on the real console layer,
# installed into the programs' folder, and, with the tests (or
# BITLAB_TEST_PROGRAMS), build/recorded/NAME on the layer that records every console operation
# instead of performing it (no real waits, no key reads). Each also gets
# the command-line conventions (--help, --version) from the catalog.
function(bitlab_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_CONSOLE" "" "DEFINES")
  set(sources ${arg_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/console/command_line.cpp)
  set(variants ${name})
  if(BITLAB_MAKE_TEST_PROGRAMS AND NOT arg_NO_CONSOLE)
    list(APPEND variants ${name}_recorded)
  endif()
  foreach(target IN LISTS variants)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE bitlab_warnings)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINES} BITLAB_PROGRAM_NAME="${name}")
    target_include_directories(${target} PRIVATE ${BITLAB_GENERATED_DIR})
    set_property(GLOBAL APPEND PROPERTY BITLAB_PROGRAMS ${target})
  endforeach()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(arg_NO_CONSOLE)
    return()
  endif()
  target_link_libraries(${name} PRIVATE bitlab_console)
  if(TARGET ${name}_recorded)
    target_link_libraries(${name}_recorded PRIVATE bitlab_console_recorded)
    set_target_properties(${name}_recorded PROPERTIES
      OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/recorded)
  endif()
endfunction()
