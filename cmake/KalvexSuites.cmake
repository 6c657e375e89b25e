# kalvex_test_suites(<target> LABELS <label> [RUN_SERIAL] [NO_SHUFFLE])
# One ctest entry per test suite of the program, listed when ctest starts. A test program
# takes longer to start than most of its tests take to run, so it starts once per suite, not
# once per test; a failing test is still named in the output (--output-on-failure), and
# -R picks suites by name. Every program runs in the build folder with the offscreen Qt
# platform and its output under test-output/<program>/<entry>/: entries of one program run at
# the same time and write the same file names, so each has a folder of its own. Two more entries, "<program>:Shuffled11" and
# "...Shuffled23", run the whole program in one process in the shuffled order of that seed.
set(KALVEX_SUITES_ADD ${CMAKE_CURRENT_LIST_DIR}/KalvexSuitesAdd.cmake)
function(kalvex_test_suites target)
  cmake_parse_arguments(A "RUN_SERIAL;NO_SHUFFLE" "LABELS" "" ${ARGN})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(environment "QT_QPA_PLATFORM=offscreen")
  set(serial OFF)
  if(A_RUN_SERIAL)
    set(serial ON)
  endif()
  set(shuffle ON)
  if(A_NO_SHUFFLE)
    set(shuffle OFF)
  endif()
  file(GENERATE OUTPUT ${script} CONTENT "\
set(KALVEX_SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(KALVEX_SUITES_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])
set(KALVEX_SUITES_DIR [==[${CMAKE_BINARY_DIR}]==])
set(KALVEX_SUITES_PREFIX [==[${target}:]==])
set(KALVEX_SUITES_LABELS [==[${A_LABELS}]==])
set(KALVEX_SUITES_ENVIRONMENT [==[${environment}]==])
set(KALVEX_SUITES_OUTPUT [==[${CMAKE_BINARY_DIR}/test-output/${target}]==])
set(KALVEX_SUITES_SERIAL ${serial})
set(KALVEX_SUITES_SHUFFLE ${shuffle})
include([==[${KALVEX_SUITES_ADD}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
