# Run by ctest when it starts (see kalvex_test_suites): one test per suite of the program.
# Expects KALVEX_SUITES_PROGRAM, _LIST (the cached listing), _DIR, _PREFIX, _LABELS,
# _ENVIRONMENT, _OUTPUT, _SERIAL and _SHUFFLE.
if(NOT EXISTS "${KALVEX_SUITES_PROGRAM}")
  add_test("${KALVEX_SUITES_PREFIX}NOT_BUILT" "${KALVEX_SUITES_PROGRAM}")
  return()
endif()
if(NOT EXISTS "${KALVEX_SUITES_LIST}" OR "${KALVEX_SUITES_PROGRAM}" IS_NEWER_THAN "${KALVEX_SUITES_LIST}")
  execute_process(COMMAND "${KALVEX_SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${KALVEX_SUITES_DIR}" TIMEOUT 60
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${KALVEX_SUITES_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
  endif()
  # A suite's line starts at the margin and ends its name with a dot ("Suite." or
  # "Prefix/Suite/0.  # TypeParam = ..."); its tests are indented under it.
  string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${KALVEX_SUITES_LIST}" "${suites}")
endif()
file(READ "${KALVEX_SUITES_LIST}" suites)
foreach(suite IN LISTS suites)
  set(name "${KALVEX_SUITES_PREFIX}${suite}")
  add_test("${name}" "${KALVEX_SUITES_PROGRAM}" "--gtest_filter=${suite}.*")
  string(REPLACE "/" "_" folder "${suite}")
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${KALVEX_SUITES_DIR}"
    LABELS "${KALVEX_SUITES_LABELS}"
    ENVIRONMENT "${KALVEX_SUITES_ENVIRONMENT};KALVEX_TEST_OUTPUT=${KALVEX_SUITES_OUTPUT}/${folder}")
  if(KALVEX_SUITES_SERIAL)
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
# The whole program twice more, each time in one process with its tests in the shuffled order
# of a fixed seed (gtest prints it; --gtest_shuffle --gtest_random_seed=N repeats it), so state
# one test leaves behind fails the run that left it, the same way on every machine. Label
# "shuffled".
if(NOT KALVEX_SUITES_SHUFFLE)
  return()
endif()
foreach(seed 11 23)
  set(name "${KALVEX_SUITES_PREFIX}Shuffled${seed}")
  add_test("${name}" "${KALVEX_SUITES_PROGRAM}" --gtest_shuffle --gtest_random_seed=${seed})
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${KALVEX_SUITES_DIR}"
    LABELS "${KALVEX_SUITES_LABELS};shuffled"
    ENVIRONMENT "${KALVEX_SUITES_ENVIRONMENT};KALVEX_TEST_OUTPUT=${KALVEX_SUITES_OUTPUT}/Shuffled${seed}")
  if(KALVEX_SUITES_SERIAL)
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
