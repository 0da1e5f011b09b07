# AddressSanitizer + UndefinedBehaviorSanitizer, stopping at the first
# report, on the targets that link bitlab_sanitizers: the console layers,
# what the programs share, the programs, and the suites that link them
# in-process. Opt-in, so that a new target is plain unless it asks: the
# harness of the suites that only run programs stays plain (instrumenting
# it, GoogleTest's macros and all, more than doubled the build's time), and
# so do the test tools preloaded into programs. With BITLAB_SANITIZE off
# the library is empty.
add_library(bitlab_sanitizers INTERFACE)
if(BITLAB_SANITIZE AND NOT MSVC)
  set(sanitizer_options -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_compile_options(bitlab_sanitizers INTERFACE ${sanitizer_options} -fno-omit-frame-pointer)
  target_link_options(bitlab_sanitizers INTERFACE ${sanitizer_options})
endif()
