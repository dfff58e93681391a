# cmake -DBENCH=PROGRAM -DSECONDS=N -P BenchQuick.cmake: runs a benchmark with --quick and fails
# when it does not end within N seconds, ends with an error, or prints no well-formed ratio line
# ("ratio NAME: VALUE (target < LIMIT)"). The quick figures themselves are not judged.
execute_process(COMMAND ${BENCH} --quick
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT ${SECONDS})
message("${output}")
if(errors)
  message("${errors}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BENCH} --quick ended with: ${result}")
endif()
string(REGEX MATCHALL "(^|\n)ratio [^\n]*" ratios "${output}")
string(REGEX MATCHALL "(^|\n)ratio [a-z0-9_]+: [0-9]+(\\.[0-9]+)? \\(target < [0-9.]+\\)" wellFormed "${output}")
list(LENGTH ratios count)
list(LENGTH wellFormed good)
if(count EQUAL 0)
  message(FATAL_ERROR "${BENCH} --quick printed no ratio line")
endif()
if(NOT count EQUAL good)
  message(FATAL_ERROR "${BENCH} --quick printed a ratio line without a number and a target")
endif()
