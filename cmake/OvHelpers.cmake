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

# ov_tests(NAME SOURCES... DEPS libs... [COMPILE_OPTIONS opts...])
# A GoogleTest program registered with CTest test by test. Tests run with
# their own source folder as working directory so fixtures in tests/data
# are found by relative path, and with OV_TEST_DATA pointing there too
# (OV_EXAMPLES_DIR names the shipped samples).
function(ov_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;COMPILE_OPTIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_COMPILE_OPTIONS)
    target_compile_options(${name} PRIVATE ${ARG_COMPILE_OPTIONS})
  endif()
  target_compile_definitions(${name} PRIVATE
    OV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    OV_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    OV_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
