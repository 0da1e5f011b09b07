# cmake -DOBJECTS=LIST -DFILE=NAME -P wide_object.cmake: the object of
# one of oddpair's wide files (NAME.cpp: the reader's AVX2 or AVX-512 path,
# the accumulators' bit matrices) holds wide code in its own functions
# only. Its weak definitions (the inline functions it shares with the
# other paths, readNumber, std::min ...) may be the copy the linker keeps
# for every path, so they must be plain x86-64: no VEX- or EVEX-encoded
# instruction, no ymm or zmm register.
cmake_minimum_required(VERSION 3.25)
foreach(object IN LISTS OBJECTS)
  if(object MATCHES "/${FILE}\\.cpp")
    set(wide_object "${object}")
  endif()
endforeach()
if(NOT wide_object)
  message(FATAL_ERROR "no object of ${FILE}.cpp among: ${OBJECTS}")
endif()

execute_process(COMMAND nm --defined-only "${wide_object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm cannot read ${wide_object}")
endif()
execute_process(COMMAND objdump -d --no-show-raw-insn "${wide_object}" OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump cannot read ${wide_object}")
endif()

string(REPLACE "\n" ";" symbol_lines "${symbols}")
set(weak "")
foreach(line IN LISTS symbol_lines)
  if(line MATCHES "^[0-9a-f]+ [WV] (.+)$")
    list(APPEND weak "${CMAKE_MATCH_1}")
  endif()
endforeach()

# objdump's listing, a function at a time: "ADDRESS <NAME>:" then its lines.
string(REPLACE "\n" ";" code_lines "${code}")
set(function "")
set(wide_instructions 0)
set(faults "")
foreach(line IN LISTS code_lines)
  if(line MATCHES "^[0-9a-f]+ <(.+)>:$")
    set(function "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ +[0-9a-f]+:\t(v[a-z0-9]+|k[a-z0-9]+ |[a-z0-9]+ .*%[yz]mm)")
    math(EXPR wide_instructions "${wide_instructions} + 1")
    if(function IN_LIST weak)
      list(APPEND faults "${function}: ${line}")
    endif()
  endif()
endforeach()

if(wide_instructions EQUAL 0)
  message(FATAL_ERROR "${wide_object} holds no wide instruction at all: it is not built for its instructions")
endif()
if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "weak definitions in ${wide_object} hold wide code:\n  ${listed}")
endif()
list(LENGTH weak weak_count)
message(STATUS "${wide_instructions} wide instructions, none in the ${weak_count} weak definitions")
