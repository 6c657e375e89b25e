# kalvex_test_target(<target>): what every test program shares. The test code itself runs
# little and is compiled without optimisation (about half the compile time of a test file);
# the libraries under test keep theirs. The test framework's headers, parsed by every test
# file, are precompiled once per program.
function(kalvex_test_target target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector>)
endfunction()

# kalvex_area(<name> [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
# One static library kx_<name> from every .cpp of the folder (subfolders included),
# and one test program <name>_tests from the *_test.cpp files beside them.
function(kalvex_area name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  if(sources)
    add_library(kx_${name} STATIC ${sources})
    target_include_directories(kx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  else()
    add_library(kx_${name} INTERFACE)
    target_include_directories(kx_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} INTERFACE ${A_DEPS})
  endif()
  if(KALVEX_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE kx_${name} kx_testsupport ${A_TEST_DEPS} GTest::gtest GTest::gmock)
    kalvex_test_target(${name}_tests)
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALVEX_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  endif()
endfunction()

# kalvex_export_whole_platform(<executable>): links every object of the platform layer into
# the program and exports them, so that the settings library it loads builds on this
# program's platform layer instead of carrying a second copy.
function(kalvex_export_whole_platform target)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" $<TARGET_FILE:kx_platform> "LINKER:--no-whole-archive")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(${target} kx_platform)
endfunction()
