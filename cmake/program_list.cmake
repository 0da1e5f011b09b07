# Prints the list of the programs, as bitlab --help shows it, for ./run:
#   cmake -P cmake/program_list.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${root}/cmake/catalog.cmake)
bitlab_read_catalog(${root}/programs/catalog.tsv)
bitlab_program_list(list)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${list}")
