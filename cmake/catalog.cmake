# The catalog of the twenty programs (programs/catalog.tsv): one source for
# the names and descriptions that the programs' --help, the bitlab command,
# the man pages and the README's table show.
#
# bitlab_read_catalog(FILE) sets BITLAB_CATALOG (the names, in order) and,
# for each NAME, BITLAB_SUMMARY_NAME, BITLAB_INPUT_NAME, BITLAB_STATUS_NAME.
# Usable from a project and from a script (cmake -P).
macro(bitlab_read_catalog file)
  set(BITLAB_CATALOG "")
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    # An edit of the catalog configures again, and so remakes what comes from it.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endif()
  file(STRINGS "${file}" _bitlab_lines ENCODING UTF-8)
  foreach(_bitlab_line IN LISTS _bitlab_lines)
    if(_bitlab_line MATCHES "^#" OR _bitlab_line STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" _bitlab_fields "${_bitlab_line}")
    list(LENGTH _bitlab_fields _bitlab_count)
    if(NOT _bitlab_count EQUAL 4)
      message(FATAL_ERROR "${file}: a line needs four fields separated by TABs: ${_bitlab_line}")
    endif()
    list(GET _bitlab_fields 0 _bitlab_name)
    list(GET _bitlab_fields 1 BITLAB_SUMMARY_${_bitlab_name})
    list(GET _bitlab_fields 2 BITLAB_INPUT_${_bitlab_name})
    list(GET _bitlab_fields 3 BITLAB_STATUS_${_bitlab_name})
    list(APPEND BITLAB_CATALOG ${_bitlab_name})
  endforeach()
endmacro()

# A text as the body of a C++ string literal.
function(bitlab_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `text` filled into lines of at most 79 columns, words never split: the
# first line starts after `first` (already written, of that many columns),
# the others after `indent` blanks. Each line ends with a line end.
function(bitlab_wrap out text first indent)
  string(REPEAT " " ${indent} margin)
  string(REPLACE " " ";" words "${text}")
  set(result "")
  set(line "")
  set(column ${first})
  foreach(word IN LISTS words)
    string(LENGTH "${word}" length)
    math(EXPR after "${column} + 1 + ${length}")
    if(line STREQUAL "")
      set(line "${word}")
      math(EXPR column "${column} + ${length}")
    elseif(after GREATER 79)
      string(APPEND result "${line}\n${margin}")
      set(line "${word}")
      math(EXPR column "${indent} + ${length}")
    else()
      string(APPEND line " ${word}")
      set(column ${after})
    endif()
  endforeach()
  set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

# The list of the programs as the bitlab command, ./run and the Windows
# README.txt show it: a program a line (or more, at most 79 columns each),
# two blanks, the name in a column of 14, what it shows.
function(bitlab_program_list out)
  set(text "")
  foreach(name IN LISTS BITLAB_CATALOG)
    string(LENGTH "${name}" length)
    math(EXPR pad "14 - ${length}")
    string(REPEAT " " ${pad} blanks)
    bitlab_wrap(summary "${BITLAB_SUMMARY_${name}}" 16 16)
    string(APPEND text "  ${name}${blanks}${summary}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The header with the catalog and the version, for the programs' --help and
# --version and for the bitlab command.
function(bitlab_write_catalog_header path)
  set(entries "")
  foreach(name IN LISTS BITLAB_CATALOG)
    bitlab_c_string(summary "${BITLAB_SUMMARY_${name}}")
    bitlab_c_string(input "${BITLAB_INPUT_${name}}")
    bitlab_c_string(status "${BITLAB_STATUS_${name}}")
    string(APPEND entries "    {\"${name}\", \"${summary}\", \"${input}\", \"${status}\"},\n")
  endforeach()
  set(BITLAB_CATALOG_ENTRIES "${entries}")
  bitlab_program_list(list)
  bitlab_c_string(BITLAB_PROGRAM_LIST "${list}")
  file(RELATIVE_PATH BITLAB_SITE_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_FULL_DATADIR}/bitlab/site")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/bitlab_catalog.hpp.in ${path} @ONLY)
endfunction()
