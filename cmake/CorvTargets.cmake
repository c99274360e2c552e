# Helpers that every folder uses to declare its libraries, programs and tests.
# Tests are registered in a list that the test runner reads (tests.list in the
# build folder): one line "<kind> <path>" per executable, kind host, wine,
# wine-two-monitors, wine-two-monitors-<arrangement>, wine-layout-<keyboard
# layout>, wine-screen-sizes, wine-small-volume, fuzz or check.

set_property(GLOBAL PROPERTY CORV_TEST_LINES "")

function(corv_register_test kind target)
  set_property(GLOBAL APPEND PROPERTY CORV_TEST_LINES "${kind} $<TARGET_FILE:${target}>")
endfunction()

# Host code that fuzz targets feed carries libFuzzer's coverage counters, or
# the fuzzer sees only the target's own file. The counters cost the host
# tests that link the same code little; Windows builds never get them.
function(corv_fuzz_instrument name)
  if(CORV_HOST AND CORV_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    set_property(GLOBAL APPEND PROPERTY CORV_FUZZ_INSTRUMENTED "$<TARGET_FILE:${name}>")
  endif()
endfunction()

# corv_core_library(name SOURCES ...): pure code, built for host and Windows alike.
function(corv_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC corv_options)
  corv_fuzz_instrument(${name})
endfunction()

function(corv_gtest_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE corv_options GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest executable: host tests on the host build, wine tests on Windows builds.
function(corv_test name)
  corv_gtest_executable(${name} ${ARGN})
  if(CORV_HOST)
    corv_register_test(host ${name})
  else()
    corv_register_test(wine ${name})
  endif()
endfunction()

# A GoogleTest executable run under Wine on a desktop of two monitors of one
# model, 1920x1080 at 0,0 and 1280x1024 at 1920,0 (Windows builds only; the
# test runner starts the X server, tests/wine-env.sh).
function(corv_two_monitor_test name)
  corv_gtest_executable(${name} ${ARGN})
  corv_register_test(wine-two-monitors ${name})
endfunction()

# The same with the two monitors in another arrangement of a desk (standard,
# left, above, primary-right, bottom-aligned: corv_arrange_two_monitors in
# tests/wine-env.sh), which the test runner sets before the test and undoes
# after it.
function(corv_arranged_two_monitor_test name arrangement)
  corv_gtest_executable(${name} ${ARGN})
  corv_register_test(wine-two-monitors-${arrangement} ${name})
endfunction()

# A GoogleTest executable run under Wine with the X keyboard layout `layout`
# ("de", "fr": setxkbmap's names), set before its Wine processes start
# (Windows builds only; tests/run-tests.sh).
function(corv_keyboard_layout_test name layout)
  corv_gtest_executable(${name} ${ARGN})
  corv_register_test(wine-layout-${layout} ${name})
endfunction()

# A GoogleTest executable run under Wine with a small volume of its own to fill
# (a 256 KiB tmpfs that the test runner mounts; see tests/support/SmallVolume.h).
function(corv_small_volume_test name)
  corv_gtest_executable(${name} ${ARGN})
  corv_register_test(wine-small-volume ${name})
endfunction()

# A GoogleTest executable run under Wine on a display that it switches through
# the common screen sizes (Windows builds only; tests/wine-env.sh).
function(corv_screen_sizes_test name)
  corv_gtest_executable(${name} ${ARGN})
  corv_register_test(wine-screen-sizes ${name})
endfunction()

# A libFuzzer target (host build only); its corpus lives in tests/fuzz/corpus/<name>.
function(corv_fuzz_target name)
  if(NOT CORV_HOST OR NOT CORV_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE corv_options)
  corv_register_test(fuzz ${name})
endfunction()

function(corv_write_test_list)
  get_property(lines GLOBAL PROPERTY CORV_TEST_LINES)
  string(REPLACE ";" "\n" text "${lines}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests.list CONTENT "${text}\n")
  # The libraries built with coverage counters, one a line, for the check
  # that every object in them has its counters (tests/fuzz).
  get_property(instrumented GLOBAL PROPERTY CORV_FUZZ_INSTRUMENTED)
  string(REPLACE ";" "\n" text "${instrumented}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-instrumented.list CONTENT "${text}\n")
endfunction()
