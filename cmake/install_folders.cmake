# The folders that `cmake --install` creates: its first rule notes, in the
# build folder, each folder on the way to the install's destinations that
# does not exist yet (DESTDIR and --prefix as the install takes them), so
# that the uninstall removes exactly those that it left empty, and no
# folder that was there before. A second install adds what it creates to
# what the first noted (the folders it finds are the first one's).
set(bitlab_install_destinations
  ${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_MANDIR}/man1
  ${CMAKE_INSTALL_DOCDIR}
  ${CMAKE_INSTALL_DATADIR}/bitlab/site)
if(WIN32)
  set(bitlab_install_destinations . bin)
endif()
set(BITLAB_INSTALL_FOLDERS_FILE ${PROJECT_BINARY_DIR}/install_folders.txt)
install(CODE "
set(created \"\")
foreach(destination IN ITEMS ${bitlab_install_destinations})
  if(IS_ABSOLUTE \"\${destination}\")
    set(folder \"\${destination}\")
  else()
    set(folder \"\${CMAKE_INSTALL_PREFIX}/\${destination}\")
  endif()
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE \"/+$\" \"\" folder \"\${folder}\")
  while(NOT folder STREQUAL \"\" AND NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${folder}\")
    list(APPEND created \"\${folder}\")
    cmake_path(GET folder PARENT_PATH parent)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder \"\${parent}\")
  endwhile()
endforeach()
if(EXISTS \"${BITLAB_INSTALL_FOLDERS_FILE}\")
  file(STRINGS \"${BITLAB_INSTALL_FOLDERS_FILE}\" noted)
  list(PREPEND created \${noted})
endif()
list(REMOVE_DUPLICATES created)
file(WRITE \"${BITLAB_INSTALL_FOLDERS_FILE}\" \"\")
foreach(folder IN LISTS created)
  file(APPEND \"${BITLAB_INSTALL_FOLDERS_FILE}\" \"\${folder}\\n\")
endforeach()
")
