# AddressSanitizer + UndefinedBehaviorSanitizer, stopping at the first report.
# bitlab_without_sanitizers(TARGET) compiles and links one target without
# them: the harness of the suites that run programs, whose subject is the
# programs (built with them); instrumenting the harness, GoogleTest's
# macros and all, more than doubled the time of the sanitizer build.
set(BITLAB_SANITIZER_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all)
if(BITLAB_SANITIZE AND NOT MSVC)
  add_compile_options(${BITLAB_SANITIZER_OPTIONS} -fno-omit-frame-pointer)
  add_link_options(${BITLAB_SANITIZER_OPTIONS})
endif()

function(bitlab_without_sanitizers target)
  if(NOT BITLAB_SANITIZE OR MSVC)
    return()
  endif()
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(REMOVE_ITEM options ${BITLAB_SANITIZER_OPTIONS})
      set_property(TARGET ${target} PROPERTY ${property} ${options})
    endif()
  endforeach()
  # What it runs is still built with them.
  target_compile_definitions(${target} PRIVATE BITLAB_PROGRAMS_SANITIZED)
endfunction()
