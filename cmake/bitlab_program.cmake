# bitlab_program(NAME SOURCES... [CONSOLE|NO_CONSOLE])
#
# Declares one deliverable: build/bin/NAME on the real console layer and,
# for the tests, build/recorded/NAME on the layer that records every console
# operation instead of performing it (no real waits, no key reads).
function(bitlab_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_CONSOLE" "" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE bitlab_warnings)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  if(arg_NO_CONSOLE)
    return()
  endif()
  target_link_libraries(${name} PRIVATE bitlab_console)

  add_executable(${name}_recorded ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_recorded PRIVATE bitlab_warnings bitlab_console_recorded)
  set_target_properties(${name}_recorded PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/recorded)
endfunction()
