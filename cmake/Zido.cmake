# zido_library(NAME SOURCES... LIBS ...): a static library of the project.
function(zido_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZIDO_LIBRARIES ${name})
endfunction()

# zido_test(NAME SOURCES... LIBS ...): a GoogleTest program run by ctest, with the
# shared main that starts an offscreen QApplication (and sets ZIDO_STAGE_DIR and ZIDO_SOURCE_DIR:
# a list of variables in ENVIRONMENT does not survive test discovery).
function(zido_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE zido_test_support ${ARG_LIBS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# zido_bench(AREA SOURCES... LIBS ...): a benchmark program bench_<area>, run by hand for its
# figures; ctest runs it with --quick (bench_<area>_quick) to see that it ends and tells its ratios.
set(ZIDO_BENCH_QUICK_SECONDS 240)
function(zido_bench area)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${area} ${ARG_SOURCES})
  set_target_properties(bench_${area} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(bench_${area} PRIVATE ${ARG_LIBS})
  add_test(NAME bench_${area}_quick
    COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:bench_${area}> -DSECONDS=${ZIDO_BENCH_QUICK_SECONDS}
      -P ${PROJECT_SOURCE_DIR}/cmake/BenchQuick.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_tests_properties(bench_${area}_quick PROPERTIES
    TIMEOUT ${ZIDO_BENCH_QUICK_SECONDS} LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
