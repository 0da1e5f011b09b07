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

# The test builds of the programs (console operations recorded): always
# with the tests, and on their own for a cross build whose tables run
# elsewhere (the windows preset, whose tables run under Wine).
option(BITLAB_TEST_PROGRAMS "Build the programs' test builds even without the tests" OFF)
if(BITLAB_BUILD_TESTS OR BITLAB_TEST_PROGRAMS)
  set(BITLAB_MAKE_TEST_PROGRAMS ON)
else()
  set(BITLAB_MAKE_TEST_PROGRAMS OFF)
endif()
