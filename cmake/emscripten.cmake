# The web build: Emscripten's own toolchain file, found beside emcc (Debian
# installs it under /usr/share/emscripten). Debian's emcc needs node's
# acorn from Debian's node folder for its optimised builds.
find_program(BITLAB_EMCC emcc REQUIRED)
get_filename_component(bitlab_emcc_real "${BITLAB_EMCC}" REALPATH)
get_filename_component(bitlab_emscripten_root "${bitlab_emcc_real}" DIRECTORY)
set(bitlab_emscripten_toolchain "${bitlab_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${bitlab_emscripten_toolchain}")
  message(FATAL_ERROR "bitlab: Emscripten's toolchain file is not beside emcc: ${bitlab_emscripten_toolchain}")
endif()
include("${bitlab_emscripten_toolchain}")
execute_process(COMMAND node -e "require('acorn')" RESULT_VARIABLE bitlab_node_lacks_acorn OUTPUT_QUIET ERROR_QUIET)
if(bitlab_node_lacks_acorn AND EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
