# Joins files into one, in order: cmake -DOUT=FILE "-DPARTS=A;B;C" -P join_files.cmake
set(joined "")
foreach(part IN LISTS PARTS)
  file(READ "${part}" text)
  string(APPEND joined "${text}")
endforeach()
file(WRITE "${OUT}" "${joined}")
