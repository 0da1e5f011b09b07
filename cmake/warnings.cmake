# Strict warnings for every target of the project; with GCC and Clang they
# are errors when the project is built on its own.
add_library(bitlab_warnings INTERFACE)
if(MSVC)
  target_compile_options(bitlab_warnings INTERFACE /W4 /permissive- /utf-8)
  target_compile_definitions(bitlab_warnings INTERFACE _CRT_SECURE_NO_WARNINGS)
else()
  target_compile_options(bitlab_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if(PROJECT_IS_TOP_LEVEL)
    target_compile_options(bitlab_warnings INTERFACE -Werror)
  endif()
endif()
