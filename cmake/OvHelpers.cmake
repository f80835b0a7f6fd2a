# Project helpers shared by every library's CMakeLists.

# ov_library(NAME SOURCES... [DEPS libs...])
# A static library of the project's own code.
function(ov_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# ov_test_build_settings(TARGET OPTIONS): how a test program's own sources are
# compiled. Most of a build's time goes into the test sources, and most of
# theirs into optimising long test bodies and parsing the test framework's
# headers again for every file. Test sources are therefore not optimised (the
# code under test keeps the build's level: it is in the libraries), and the
# framework's and the standard library's headers are precompiled once per set
# of options and shared by every test program compiled with that set.
function(ov_test_build_settings name options)
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0> -Winvalid-pch)
  string(MAKE_C_IDENTIFIER "OV_TEST_PCH_${options}" key)
  get_property(owner GLOBAL PROPERTY ${key})
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view>
      <unordered_map> <utility> <vector>)
    set_property(GLOBAL PROPERTY ${key} ${name})
  endif()
endfunction()

# ov_tests(NAME SOURCES... DEPS libs... [COMPILE_OPTIONS opts...])
# A GoogleTest program registered with CTest test by test. Tests run with
# their own source folder as working directory so fixtures in tests/data
# are found by relative path; testing/TestSupport.h names that folder, the
# shipped samples in examples/ and the build folder.
function(ov_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;COMPILE_OPTIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_COMPILE_OPTIONS)
    target_compile_options(${name} PRIVATE ${ARG_COMPILE_OPTIONS})
  endif()
  # The folders go into a source of their own, not into every file's compile
  # line: the other files then compile alike in every checkout (a compiler
  # cache takes them) and share the precompiled headers.
  set(folders "${CMAKE_CURRENT_BINARY_DIR}/${name}_folders.cpp")
  file(CONFIGURE OUTPUT "${folders}" @ONLY CONTENT [[
// The folders of this test program, written by the build.
namespace ov::test {
const char* testDataFolder() { return "@CMAKE_CURRENT_SOURCE_DIR@/tests/data"; }
const char* examplesFolder() { return "@PROJECT_SOURCE_DIR@/examples"; }
const char* binaryFolder() { return "@PROJECT_BINARY_DIR@"; }
}  // namespace ov::test
]])
  target_sources(${name} PRIVATE "${folders}")
  ov_test_build_settings(${name} "${ARG_COMPILE_OPTIONS}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 600)
endfunction()

# ov_bench(NAME SOURCES... DEPS libs...)
# A Google Benchmark program. Benchmarks are built with the project but never
# run by the tests; run them by hand from the build folder (bench/NAME).
function(ov_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# ov_require_listed_folders(TOP PATTERNS LISTED): stops the configure when a
# folder below TOP that matches one of PATTERNS (";"-separated globs such as
# "*;apps/*") has a CMakeLists.txt but is not in LISTED. Folders are added by
# name so that none can vanish; this catches the one that was never named.
function(ov_require_listed_folders top patterns listed)
  foreach(pattern ${patterns})
    file(GLOB found RELATIVE ${top} ${top}/${pattern}/CMakeLists.txt)
    foreach(file ${found})
      get_filename_component(dir ${file} DIRECTORY)
      if(NOT dir IN_LIST listed)
        message(FATAL_ERROR "${top}/${dir} has a CMakeLists.txt but is not named in ${top}/CMakeLists.txt")
      endif()
    endforeach()
  endforeach()
endfunction()
