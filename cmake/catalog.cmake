# The catalog of the programs (programs/catalog.tsv): one source for the
# names, the count and the descriptions that the programs' --help, the
# bitlab command, the man pages and the README's table show.
#
# bitlab_read_catalog(FILE) sets BITLAB_CATALOG (the names, in order),
# BITLAB_PROGRAM_COUNT (how many) and BITLAB_PROGRAM_COUNT_WORD (the same
# in English words, "twenty"; BITLAB_PROGRAM_COUNT_WORD_CAPITAL,
# "Twenty"), and,
# for each NAME, BITLAB_SUMMARY_NAME, BITLAB_INPUT_NAME, BITLAB_STATUS_NAME
# and BITLAB_CONSOLE_NAME (what it does beyond ASCII text: a list of the
# catalog's words, empty for "-").
# Usable from a project and from a script (cmake -P).
# The rows of a table of TAB-separated fields, a line each (a line that
# begins with # and an empty one left out), into `out`: a list of the rows,
# each with its fields separated by bitlab_field_separator, which
# bitlab_row_fields takes apart. Stops the configure step at a line without
# `count` fields; an edit of the file configures again.
string(ASCII 31 bitlab_field_separator)
function(bitlab_table_rows out file count)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endif()
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields found)
    if(NOT found EQUAL count)
      message(FATAL_ERROR "${file}: a line needs ${count} fields separated by TABs: ${line}")
    endif()
    string(REPLACE "\t" "${bitlab_field_separator}" row "${line}")
    list(APPEND rows "${row}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()
# A row of bitlab_table_rows as a list of its fields.
macro(bitlab_row_fields out row)
  string(REPLACE "${bitlab_field_separator}" ";" ${out} "${row}")
endmacro()

macro(bitlab_read_catalog file)
  set(BITLAB_CATALOG "")
  bitlab_table_rows(_bitlab_rows "${file}" 5)
  foreach(_bitlab_row IN LISTS _bitlab_rows)
    bitlab_row_fields(_bitlab_fields "${_bitlab_row}")
    list(GET _bitlab_fields 0 _bitlab_name)
    list(GET _bitlab_fields 1 BITLAB_SUMMARY_${_bitlab_name})
    list(GET _bitlab_fields 2 BITLAB_INPUT_${_bitlab_name})
    list(GET _bitlab_fields 3 BITLAB_STATUS_${_bitlab_name})
    list(GET _bitlab_fields 4 _bitlab_console)
    set(BITLAB_CONSOLE_${_bitlab_name} "")
    if(NOT _bitlab_console STREQUAL "-")
      string(REPLACE "," ";" BITLAB_CONSOLE_${_bitlab_name} "${_bitlab_console}")
    endif()
    foreach(_bitlab_word IN LISTS BITLAB_CONSOLE_${_bitlab_name})
      if(NOT _bitlab_word MATCHES "^(cyrillic|cyrillic-title|cp866|reads-cyrillic|clears)$")
        message(FATAL_ERROR "${file}: ${_bitlab_name}: no such word in the fifth field: ${_bitlab_word}")
      endif()
    endforeach()
    list(APPEND BITLAB_CATALOG ${_bitlab_name})
  endforeach()
  bitlab_read_bulgarian_catalog("${file}")
  list(LENGTH BITLAB_CATALOG BITLAB_PROGRAM_COUNT)
  bitlab_count_word(BITLAB_PROGRAM_COUNT_WORD ${BITLAB_PROGRAM_COUNT})
  string(SUBSTRING "${BITLAB_PROGRAM_COUNT_WORD}" 0 1 _bitlab_first)
  string(TOUPPER "${_bitlab_first}" _bitlab_first)
  string(SUBSTRING "${BITLAB_PROGRAM_COUNT_WORD}" 1 -1 _bitlab_rest)
  set(BITLAB_PROGRAM_COUNT_WORD_CAPITAL "${_bitlab_first}${_bitlab_rest}")
endmacro()

# The Bulgarian catalog (catalog.bg.tsv beside the catalog): for each NAME it
# holds, BITLAB_BG_SUMMARY_NAME, BITLAB_BG_INPUT_NAME and
# BITLAB_BG_STATUS_NAME. Which programs it must hold is the companions'
# check (bitlab_check_catalog_companions).
macro(bitlab_read_bulgarian_catalog catalog_file)
  get_filename_component(_bitlab_folder "${catalog_file}" DIRECTORY)
  bitlab_table_rows(_bitlab_rows "${_bitlab_folder}/catalog.bg.tsv" 4)
  foreach(_bitlab_row IN LISTS _bitlab_rows)
    bitlab_row_fields(_bitlab_fields "${_bitlab_row}")
    list(GET _bitlab_fields 0 _bitlab_name)
    list(GET _bitlab_fields 1 BITLAB_BG_SUMMARY_${_bitlab_name})
    list(GET _bitlab_fields 2 BITLAB_BG_INPUT_${_bitlab_name})
    list(GET _bitlab_fields 3 BITLAB_BG_STATUS_${_bitlab_name})
  endforeach()
endmacro()

# A count from 1 to 99 in English words: "seven", "twenty", "twenty-one".
function(bitlab_count_word out count)
  set(ones one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen
      seventeen eighteen nineteen)
  set(tens twenty thirty forty fifty sixty seventy eighty ninety)
  if(count LESS 1 OR count GREATER 99)
    message(FATAL_ERROR "the catalog holds ${count} programs: between 1 and 99 have words here")
  endif()
  if(count LESS 20)
    math(EXPR at "${count} - 1")
    list(GET ones ${at} word)
  else()
    math(EXPR ten "${count} / 10 - 2")
    math(EXPR one "${count} % 10 - 1")
    list(GET tens ${ten} word)
    if(one GREATER_EQUAL 0)
      list(GET ones ${one} unit)
      string(APPEND word "-${unit}")
    endif()
  endif()
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

# --- beyond ASCII: the same words in every list ----------------------------------

# What a catalog word says of a program, after its name, in English and in
# Bulgarian (the site's pages in Bulgarian); BITLAB_SAYS_MANY_bg_* after
# several names, where the English verb loses its final s instead.
set(BITLAB_SAYS_en_cyrillic "writes Bulgarian in Cyrillic")
set(BITLAB_SAYS_en_cyrillic-title "sets a window title in Cyrillic")
set(BITLAB_SAYS_en_cp866 "writes characters of code page 866")
set(BITLAB_SAYS_en_reads-cyrillic "reads typed Cyrillic letters")
set(BITLAB_SAYS_en_clears "clears the screen")
set(BITLAB_SAYS_bg_cyrillic "пише на български на кирилица")
set(BITLAB_SAYS_bg_cyrillic-title "задава заглавие на прозореца на кирилица")
set(BITLAB_SAYS_bg_cp866 "пише знаци от кодовата страница 866")
set(BITLAB_SAYS_bg_reads-cyrillic "чете въведени букви на кирилица")
set(BITLAB_SAYS_bg_clears "изчиства екрана")
set(BITLAB_SAYS_MANY_bg_cyrillic "пишат на български на кирилица")
set(BITLAB_SAYS_MANY_bg_cyrillic-title "задават заглавие на прозореца на кирилица")
set(BITLAB_SAYS_MANY_bg_cp866 "пишат знаци от кодовата страница 866")
set(BITLAB_SAYS_MANY_bg_reads-cyrillic "четат въведени букви на кирилица")
set(BITLAB_SAYS_MANY_bg_clears "изчистват екрана")
# The summary's notes on redirected output, and its last sentence.
set(BITLAB_SAYS_en_cyrillic-redirected " (Windows-1251 when redirected: iconv -f CP1251 reads it)")
set(BITLAB_SAYS_en_cp866-redirected " (iconv -f CP866 reads it when redirected)")
set(BITLAB_SAYS_en_others "The others write and read ASCII alone.")
set(BITLAB_SAYS_bg_cyrillic-redirected " (Windows-1251 при пренасочване: iconv -f CP1251 го чете)")
set(BITLAB_SAYS_bg_cp866-redirected " (iconv -f CP866 го чете при пренасочване)")
set(BITLAB_SAYS_bg_others "Останалите пишат и четат само ASCII.")
set(BITLAB_AND_en " and ")
set(BITLAB_AND_bg " и ")

# The same words, short, for a table's cell.
set(BITLAB_SHORT_cyrillic "Cyrillic text")
set(BITLAB_SHORT_cyrillic-title "Cyrillic title")
set(BITLAB_SHORT_cp866 "code page 866 characters")
set(BITLAB_SHORT_reads-cyrillic "reads Cyrillic")
set(BITLAB_SHORT_clears "clears the screen")

# "a", "a and b", "a, b and c"; with LANGUAGE bg, "a, b и c".
function(bitlab_join out)
  cmake_parse_arguments(PARSE_ARGV 1 join "" "LANGUAGE" "")
  if(NOT join_LANGUAGE)
    set(join_LANGUAGE en)
  endif()
  set(items ${join_UNPARSED_ARGUMENTS})
  list(LENGTH items count)
  if(count LESS 2)
    set(${out} "${items}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  list(GET items ${last} final)
  list(REMOVE_AT items ${last})
  list(JOIN items ", " head)
  set(${out} "${head}${BITLAB_AND_${join_LANGUAGE}}${final}" PARENT_SCOPE)
endfunction()

# The code page of what the program writes to a file or a pipe: 1251 for
# its Cyrillic, 866 for the console's own characters, "" for ASCII alone.
function(bitlab_output_code_page out name)
  if("cyrillic" IN_LIST BITLAB_CONSOLE_${name})
    set(${out} 1251 PARENT_SCOPE)
  elseif("cp866" IN_LIST BITLAB_CONSOLE_${name})
    set(${out} 866 PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# One program's words as a sentence ("divsteps writes Bulgarian in
# Cyrillic, sets ... and clears the screen."); "" when it has none. With
# LANGUAGE bg, in Bulgarian.
function(bitlab_beyond_ascii_of out name)
  cmake_parse_arguments(PARSE_ARGV 2 beyond "" "LANGUAGE" "")
  if(NOT beyond_LANGUAGE)
    set(beyond_LANGUAGE en)
  endif()
  set(says "")
  foreach(word IN LISTS BITLAB_CONSOLE_${name})
    list(APPEND says "${BITLAB_SAYS_${beyond_LANGUAGE}_${word}}")
  endforeach()
  bitlab_join(joined ${says} LANGUAGE ${beyond_LANGUAGE})
  if(joined STREQUAL "")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "${name} ${joined}." PARENT_SCOPE)
  endif()
endfunction()

# What redirected output holds, for one program: a sentence, and the line
# that reads it on a UTF-8 system ("" for ASCII). With LANGUAGE bg, the
# sentence in Bulgarian.
set(BITLAB_REDIRECTED_en_1251 "Redirected to a file or a pipe, its Cyrillic is Windows-1251 bytes, as on the Windows console after chcp 1251.")
set(BITLAB_REDIRECTED_en_866 "Redirected to a file or a pipe, its bytes above 127 are the Windows console's own code page, 866.")
set(BITLAB_REDIRECTED_en_ascii "Redirected to a file or a pipe, its output is ASCII alone.")
set(BITLAB_REDIRECTED_bg_1251 "Пренасочен към файл или канал, кирилицата му е байтове на Windows-1251, както в конзолата на Windows след chcp 1251.")
set(BITLAB_REDIRECTED_bg_866 "Пренасочен към файл или канал, байтовете му над 127 са от собствената кодова страница на конзолата на Windows, 866.")
set(BITLAB_REDIRECTED_bg_ascii "Пренасочен към файл или канал, изходът му е само ASCII.")
function(bitlab_redirected_of sentence_out command_out name)
  cmake_parse_arguments(PARSE_ARGV 3 redirected "" "LANGUAGE" "")
  if(NOT redirected_LANGUAGE)
    set(redirected_LANGUAGE en)
  endif()
  bitlab_output_code_page(page ${name})
  if(page STREQUAL "")
    set(page ascii)
    set(${command_out} "" PARENT_SCOPE)
  else()
    set(${command_out} "iconv -f CP${page}" PARENT_SCOPE)
  endif()
  set(${sentence_out} "${BITLAB_REDIRECTED_${redirected_LANGUAGE}_${page}}" PARENT_SCOPE)
endfunction()

# The whole suite in one paragraph: which programs do what beyond ASCII,
# and how to read their redirected output. With LANGUAGE bg, in Bulgarian.
function(bitlab_beyond_ascii_summary out)
  cmake_parse_arguments(PARSE_ARGV 1 beyond "" "LANGUAGE" "")
  if(NOT beyond_LANGUAGE)
    set(beyond_LANGUAGE en)
  endif()
  set(parts "")
  foreach(word cyrillic cyrillic-title cp866 reads-cyrillic)
    set(names "")
    foreach(name IN LISTS BITLAB_CATALOG)
      if(word IN_LIST BITLAB_CONSOLE_${name})
        list(APPEND names ${name})
      endif()
    endforeach()
    list(LENGTH names count)
    if(count GREATER 0)
      bitlab_join(who ${names} LANGUAGE ${beyond_LANGUAGE})
      set(verb "${BITLAB_SAYS_${beyond_LANGUAGE}_${word}}")
      if(count GREATER 1 AND DEFINED BITLAB_SAYS_MANY_${beyond_LANGUAGE}_${word})
        set(verb "${BITLAB_SAYS_MANY_${beyond_LANGUAGE}_${word}}")
      elseif(count GREATER 1)
        # "writes" -> "write", "sets" -> "set", "reads" -> "read"
        string(REGEX REPLACE "^([a-z]+)s " "\\1 " verb "${verb}")
      endif()
      string(APPEND verb "${BITLAB_SAYS_${beyond_LANGUAGE}_${word}-redirected}")
      list(APPEND parts "${who} ${verb}")
    endif()
  endforeach()
  # Sentences, not a list with semicolons: a CMake list would take them apart.
  list(JOIN parts ". " text)
  set(${out} "${text}. ${BITLAB_SAYS_${beyond_LANGUAGE}_others}" PARENT_SCOPE)
endfunction()

# A text as the body of a C++ string literal.
function(bitlab_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A CMake list takes a semicolon or a bracket of its items for its own: while
# a text is split into a list they stand as control characters, one each, so
# that a word keeps its length.
string(ASCII 28 bitlab_semicolon)
string(ASCII 29 bitlab_open)
string(ASCII 30 bitlab_close)
function(bitlab_hide_list_characters out text)
  string(REPLACE ";" "${bitlab_semicolon}" text "${text}")
  string(REPLACE "[" "${bitlab_open}" text "${text}")
  string(REPLACE "]" "${bitlab_close}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(bitlab_show_list_characters out text)
  string(REPLACE "${bitlab_semicolon}" ";" text "${text}")
  string(REPLACE "${bitlab_open}" "[" text "${text}")
  string(REPLACE "${bitlab_close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `text` filled into lines of at most 79 columns, words never split: the
# first line starts after `first` (already written, of that many columns),
# the others after `indent` blanks. Each line ends with a line end. This is
# the suite's one word wrap: every wrapped text, the programs' --help
# included, is made here when the build is configured.
function(bitlab_wrap out text first indent)
  string(REPEAT " " ${indent} margin)
  bitlab_hide_list_characters(text "${text}")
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
  bitlab_show_list_characters(result "${result}${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A text of lines filled for a terminal: each line that begins with a
# letter is a paragraph, wrapped to 79 columns; a line that begins with a
# blank (an option's, a list's) and an empty line stay as they are.
function(bitlab_fill out text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  bitlab_hide_list_characters(text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(filled "")
  foreach(line IN LISTS lines)
    bitlab_show_list_characters(line "${line}")
    if(line STREQUAL "" OR line MATCHES "^ ")
      string(APPEND filled "${line}\n")
    else()
      bitlab_wrap(paragraph "${line}" 0 0)
      string(APPEND filled "${paragraph}")
    endif()
  endforeach()
  set(${out} "${filled}" PARENT_SCOPE)
endfunction()

# The list of the programs as the bitlab command, ./run and the Windows
# README.txt show it: a program a line (or more, at most 79 columns each),
# two blanks, the name in a column of 14, what it shows.
# With LANGUAGE bg, the Bulgarian catalog's summaries.
function(bitlab_program_list out)
  cmake_parse_arguments(PARSE_ARGV 1 list "" "LANGUAGE" "")
  set(text "")
  foreach(name IN LISTS BITLAB_CATALOG)
    string(LENGTH "${name}" length)
    math(EXPR pad "14 - ${length}")
    string(REPEAT " " ${pad} blanks)
    if(list_LANGUAGE STREQUAL "bg")
      bitlab_wrap(summary "${BITLAB_BG_SUMMARY_${name}}" 16 16)
    else()
      bitlab_wrap(summary "${BITLAB_SUMMARY_${name}}" 16 16)
    endif()
    string(APPEND text "  ${name}${blanks}${summary}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# bitlab_exit_statuses(OUT NAME [LANGUAGE bg]): every exit status of program
# NAME, in one sentence without its full stop, for its --help and its
# manual page alike: its own (the catalog's), then those every program
# shares.
set(BITLAB_STATUS_EVERY_RUN_en " at the end of every run")
set(BITLAB_STATUS_SHARED_en "; 2 for a bad option or argument; 74 when the output cannot be written (a full disk, \
a closed descriptor), with one line on standard error; 130, as the shell reports it, when Ctrl+C stops the \
program")
set(BITLAB_STATUS_EVERY_RUN_bg " в края на всяко изпълнение")
set(BITLAB_STATUS_SHARED_bg "; 2 при неправилна опция или аргумент; 74, когато изходът не може да бъде записан \
(пълен диск, затворен дескриптор), с един ред на стандартния изход за грешки; 130, както го съобщава обвивката, \
когато Ctrl+C спре програмата")
function(bitlab_exit_statuses out name)
  cmake_parse_arguments(PARSE_ARGV 2 status "" "LANGUAGE" "")
  if(status_LANGUAGE STREQUAL "bg")
    set(own "${BITLAB_BG_STATUS_${name}}")
  else()
    set(status_LANGUAGE en)
    set(own "${BITLAB_STATUS_${name}}")
  endif()
  if(own MATCHES "^[0-9]+$")
    string(APPEND own "${BITLAB_STATUS_EVERY_RUN_${status_LANGUAGE}}")
  endif()
  set(${out} "${own}${BITLAB_STATUS_SHARED_${status_LANGUAGE}}" PARENT_SCOPE)
endfunction()

# The header with the catalog and the version, for the programs' --help and
# --version and for the bitlab command: the catalog's texts in English and
# in Bulgarian, the lists already filled to 79 columns.
function(bitlab_write_catalog_header path)
  set(entries "")
  foreach(name IN LISTS BITLAB_CATALOG)
    set(fields "\"${name}\"")
    foreach(text SUMMARY BG_SUMMARY INPUT BG_INPUT)
      bitlab_c_string(value "${BITLAB_${text}_${name}}")
      string(APPEND fields ", \"${value}\"")
    endforeach()
    bitlab_exit_statuses(status ${name})
    bitlab_exit_statuses(status_bg ${name} LANGUAGE bg)
    bitlab_c_string(status "${status}")
    bitlab_c_string(status_bg "${status_bg}")
    set(usual -1)
    if(BITLAB_STATUS_${name} MATCHES "^([0-9]+)")
      set(usual "${CMAKE_MATCH_1}")
    endif()
    # A program that waits for a key says so in its input ("then a key").
    set(keys false)
    if(BITLAB_INPUT_${name} MATCHES "key")
      set(keys true)
    endif()
    string(APPEND entries "    {${fields},\n     \"${status}\",\n     \"${status_bg}\", ${usual}, ${keys}},\n")
  endforeach()
  set(BITLAB_CATALOG_ENTRIES "${entries}")
  foreach(language en bg)
    bitlab_program_list(list LANGUAGE ${language})
    bitlab_c_string(BITLAB_PROGRAM_LIST_${language} "${list}")
    bitlab_beyond_ascii_summary(beyond LANGUAGE ${language})
    bitlab_wrap(beyond "${beyond}" 0 0)
    bitlab_c_string(BITLAB_BEYOND_ASCII_${language} "${beyond}")
  endforeach()
  file(RELATIVE_PATH BITLAB_SITE_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_FULL_DATADIR}/bitlab/site")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/bitlab_catalog.hpp.in ${path} @ONLY)
endfunction()

# --- what a program of the catalog needs beside it --------------------------------

# Stops the configure step, naming what is missing, when a program of the
# catalog lacks its manual page (doc/pages/NAME.roff, and in Bulgarian
# doc/pages/bg/NAME.roff), its line in the
# Bulgarian catalog (programs/catalog.bg.tsv) or its topic in the site's
# syllabus (web/syllabus.tsv), or when either of those names a program the
# catalog does not hold. (Its table of cases and its robustness profile
# are the tests' to check: tests/tables/, tests/terminal/.)
function(bitlab_check_catalog_companions root)
  set(problems "")
  file(STRINGS ${root}/programs/catalog.bg.tsv bg_lines ENCODING UTF-8 REGEX "^[^#]")
  set(bg_names "")
  foreach(line IN LISTS bg_lines)
    string(REGEX REPLACE "\t.*" "" name "${line}")
    list(APPEND bg_names ${name})
  endforeach()
  file(STRINGS ${root}/web/syllabus.tsv topic_lines ENCODING UTF-8 REGEX "^[^#]")
  set(topic_names "")
  foreach(line IN LISTS topic_lines)
    string(REGEX REPLACE "^[^\t]*\t[^\t]*\t" "" names "${line}")
    string(REPLACE " " ";" names "${names}")
    list(APPEND topic_names ${names})
  endforeach()
  foreach(name IN LISTS BITLAB_CATALOG)
    if(NOT EXISTS ${root}/doc/pages/${name}.roff)
      string(APPEND problems "\n  ${name} has no manual page: doc/pages/${name}.roff")
    endif()
    if(NOT EXISTS ${root}/doc/pages/bg/${name}.roff)
      string(APPEND problems "\n  ${name} has no manual page in Bulgarian: doc/pages/bg/${name}.roff")
    endif()
    if(NOT name IN_LIST bg_names)
      string(APPEND problems "\n  ${name} has no line in programs/catalog.bg.tsv")
    endif()
    if(NOT name IN_LIST topic_names)
      string(APPEND problems "\n  ${name} is in no topic of web/syllabus.tsv")
    endif()
  endforeach()
  foreach(name IN LISTS bg_names topic_names)
    if(NOT name IN_LIST BITLAB_CATALOG)
      string(APPEND problems "\n  ${name} is not in programs/catalog.tsv, but its companions name it")
    endif()
  endforeach()
  if(problems)
    message(FATAL_ERROR "programs/catalog.tsv and what each program needs beside it disagree:${problems}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/programs/catalog.bg.tsv
                                                                 ${root}/web/syllabus.tsv)
endfunction()
