# The install and the uninstall of a build leave no trace: into a prefix
# that does not exist yet (once or twice), below a folder that holds
# something of its own, `cmake --install` and then the uninstall target
# leave that folder exactly as it was, and the prefix gone.
#   cmake -DBUILD=FOLDER -P install_and_uninstall.cmake
string(RANDOM LENGTH 8 tag)
set(root "$ENV{TMPDIR}")
if(NOT root)
  set(root /tmp)
endif()
set(root "${root}/bitlab-install-${tag}")
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "${ARGV} failed (${result}):\n${out}${err}")
  endif()
endfunction()

function(tree out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  list(SORT entries)
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# A prefix whose folders partly exist: only the new ones go. A fresh prefix
# installed into twice: the second install finds the first's folders, and
# the uninstall still takes them.
file(MAKE_DIRECTORY "${root}/usr/share/doc/other")
file(WRITE "${root}/usr/share/doc/other/.kept" "")
tree(before)
foreach(prefix IN ITEMS "${root}/usr" "${root}/fresh/usr" "twice:${root}/again/usr")
  if(prefix MATCHES "^twice:(.*)")
    set(prefix "${CMAKE_MATCH_1}")
    run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}")
  endif()
  run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}")
  if(NOT EXISTS "${prefix}/bin/showword" OR NOT EXISTS "${prefix}/share/man/man1/showword.1.gz"
     OR NOT EXISTS "${prefix}/share/man/bg/man1/showword.1.gz")
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "the install put no showword or no manual page (English and Bulgarian) into ${prefix}")
  endif()
  run(${CMAKE_COMMAND} --build "${BUILD}" --target uninstall)
  tree(after)
  if(NOT before STREQUAL after)
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "install and uninstall into ${prefix} changed the tree:\n  before: ${before}\n  after:  ${after}")
  endif()
endforeach()
file(REMOVE_RECURSE "${root}")
