# Strict warnings for every target of the project. They are errors only
# where we ask for it: the presets and CI set CMAKE_COMPILE_WARNING_AS_ERROR
# (and `cmake --build --compile-no-warning-as-error` lifts it again), so a
# user's or a packager's build never fails on a warning.
add_library(bitlab_warnings INTERFACE)
if(MSVC)
  target_compile_options(bitlab_warnings INTERFACE /W4 /permissive- /utf-8)
  target_compile_definitions(bitlab_warnings INTERFACE _CRT_SECURE_NO_WARNINGS)
else()
  target_compile_options(bitlab_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
endif()
