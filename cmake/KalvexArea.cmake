# kalvex_test_target(<target>): what every test program shares. The test code itself runs
# little and is compiled without optimisation (about half the compile time of a test file);
# the libraries under test keep theirs. The test framework's headers, parsed by every test
# file, are precompiled once for all programs (kx_test_pch, tests/support): a copy is about
# 85 MB, and twenty copies filled a small CI disk. A program compiled as position-independent
# code (the platform's, which links Qt directly) cannot use that one, since the compiler
# refuses a header precompiled without -fPIE: OWN_PCH gives it its own.
function(kalvex_test_target target)
  cmake_parse_arguments(T "OWN_PCH" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  if(T_OWN_PCH)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector>)
  else()
    target_precompile_headers(${target} REUSE_FROM kx_test_pch)
  endif()
endfunction()

# kalvex_batch_sources(<target> <files per unit> <files>...)
# Compiles the files <files per unit> at a time: a batch is one translation unit that
# includes its files, so the headers they share are parsed once per batch instead of once
# per file (16 files take about a fifth of the compile time they take one by one). Batches
# name their files by the path under the source folder, not an absolute one as CMake's own
# unity build does, so that a clone in another folder takes them from the compile cache.
# Names at file scope (anonymous namespaces, statics, using-directives and macros included)
# must therefore differ between the files of a batch.
function(kalvex_batch_sources target size)
  set(files "")
  foreach(file IN LISTS ARGN)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
  endforeach()
  list(SORT files)
  if(size LESS_EQUAL 1)
    target_sources(${target} PRIVATE ${files})
    return()
  endif()
  list(LENGTH files count)
  set(text "")
  set(taken 0)
  set(batch 0)
  set(done 0)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${file})
    string(APPEND text "#include \"${path}\"\n")
    math(EXPR taken "${taken} + 1")
    math(EXPR done "${done} + 1")
    if(taken EQUAL size OR done EQUAL count)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
      target_sources(${target} PRIVATE ${unit})
      set(text "")
      set(taken 0)
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  # Listed for editors, compiled through their batches.
  set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${files})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # A class that uses a type of the file's anonymous namespace (a test deriving from its
  # fixture there, say) is accepted silently by GCC only in the file it compiles, not in a
  # file that file includes.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# kalvex_test_sources(<target> <test files>...): test files, KALVEX_TEST_BATCH at a time.
set(KALVEX_TEST_BATCH 16 CACHE STRING "Test files per translation unit of a test program (1: each file alone)")
function(kalvex_test_sources target)
  kalvex_batch_sources(${target} ${KALVEX_TEST_BATCH} ${ARGN})
endfunction()

# Library files per translation unit (1: each file alone); an area may set its own with BATCH.
set(KALVEX_LIBRARY_BATCH 8 CACHE STRING "Library files per translation unit of an area (1: each file alone)")

# kalvex_area(<name> [OWN_TEST_PCH] [BATCH n] [ALONE files...] [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
# One static library kx_<name> from every .cpp of the folder (subfolders included),
# and one test program <name>_tests from the *_test.cpp files beside them. The library's
# files are compiled in batches of BATCH (default KALVEX_LIBRARY_BATCH), except the ALONE
# files (paths relative to the folder), compiled one by one.
function(kalvex_area name)
  cmake_parse_arguments(A "OWN_TEST_PCH" "BATCH" "ALONE;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  if(sources)
    if(NOT DEFINED A_BATCH)
      set(A_BATCH ${KALVEX_LIBRARY_BATCH})
    endif()
    set(alone "")
    foreach(file IN LISTS A_ALONE)
      get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(NOT file IN_LIST sources)
        message(FATAL_ERROR "kalvex_area(${name}): ALONE file ${file} is not a source of the area")
      endif()
      list(APPEND alone ${file})
    endforeach()
    if(alone)
      list(REMOVE_ITEM sources ${alone})
    endif()
    add_library(kx_${name} STATIC ${alone})
    kalvex_batch_sources(kx_${name} ${A_BATCH} ${sources})
    target_include_directories(kx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  else()
    add_library(kx_${name} INTERFACE)
    target_include_directories(kx_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} INTERFACE ${A_DEPS})
  endif()
  if(KALVEX_TESTS AND tests)
    add_executable(${name}_tests)
    kalvex_test_sources(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE kx_${name} kx_testsupport ${A_TEST_DEPS} GTest::gtest GTest::gmock)
    if(A_OWN_TEST_PCH)
      kalvex_test_target(${name}_tests OWN_PCH)
    else()
      kalvex_test_target(${name}_tests)
    endif()
    kalvex_test_suites(${name}_tests LABELS ${name})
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
