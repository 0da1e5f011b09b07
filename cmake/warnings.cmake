# Strict warnings for every target of the project, errors when built on its own.
add_library(bitlab_warnings INTERFACE)
target_compile_options(bitlab_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
if(PROJECT_IS_TOP_LEVEL)
  target_compile_options(bitlab_warnings INTERFACE -Werror)
endif()
