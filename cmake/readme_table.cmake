# The README's table of programs, from programs/catalog.tsv.
#   cmake -DMODE=check -P cmake/readme_table.cmake   fails when they differ
#   cmake -DMODE=write -P cmake/readme_table.cmake   writes the table in
# The table stands between the two marker lines below in README.md.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${root}/cmake/catalog.cmake)
bitlab_read_catalog(${root}/programs/catalog.tsv)

set(begin "<!-- programs: made from programs/catalog.tsv by cmake -DMODE=write -P cmake/readme_table.cmake -->")
set(end "<!-- end of programs -->")
set(table "| program | what it shows |\n|---|---|\n")
foreach(name IN LISTS BITLAB_CATALOG)
  string(REPLACE "|" "\\|" summary "${BITLAB_SUMMARY_${name}}")
  string(APPEND table "| `${name}` | ${summary} |\n")
endforeach()

file(READ ${root}/README.md readme)
string(FIND "${readme}" "${begin}\n" at)
string(FIND "${readme}" "${end}" stop)
if(at EQUAL -1 OR stop EQUAL -1)
  message(FATAL_ERROR "README.md lacks the marker lines of the programs' table")
endif()
string(LENGTH "${begin}\n" skip)
math(EXPR from "${at} + ${skip}")
math(EXPR length "${stop} - ${from}")
string(SUBSTRING "${readme}" ${from} ${length} current)
if(MODE STREQUAL "write")
  string(SUBSTRING "${readme}" 0 ${from} head)
  string(SUBSTRING "${readme}" ${stop} -1 tail)
  file(WRITE ${root}/README.md "${head}${table}${tail}")
elseif(NOT current STREQUAL table)
  message(FATAL_ERROR "README.md's table of programs differs from programs/catalog.tsv: "
                      "cmake -DMODE=write -P cmake/readme_table.cmake")
endif()
