# Whether the test suite is built: asked for (BITLAB_TESTS) and GoogleTest
# there. Without GoogleTest the programs still build, and one line says why
# the tests are off.
set(BITLAB_BUILD_TESTS OFF)
if(BITLAB_TESTS)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(BITLAB_BUILD_TESTS ON)
  else()
    message(STATUS "bitlab: the tests are off: GoogleTest was not found (on Debian: apt-get install libgtest-dev)")
  endif()
endif()
