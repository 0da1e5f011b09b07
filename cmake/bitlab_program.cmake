# bitlab_program(NAME SOURCES... [NO_CONSOLE] [DEFINES D...])
#
# Declares one deliverable: build/bin/NAME on the real console layer and,
# for the tests, build/recorded/NAME on the layer that records every console
# operation instead of performing it (no real waits, no key reads).
function(bitlab_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_CONSOLE" "" "DEFINES")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE bitlab_warnings)
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY BITLAB_PROGRAMS ${name})
  if(arg_NO_CONSOLE)
    return()
  endif()
  target_link_libraries(${name} PRIVATE bitlab_console)

  add_executable(${name}_recorded ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_recorded PRIVATE bitlab_warnings bitlab_console_recorded)
  target_compile_definitions(${name}_recorded PRIVATE ${arg_DEFINES})
  set_property(GLOBAL APPEND PROPERTY BITLAB_PROGRAMS ${name}_recorded)
  set_target_properties(${name}_recorded PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/recorded)
endfunction()
