# Host-independent helpers of the ADS layer: wildcards, selection filters,
# units, system variables and coordinate systems.
ov_library(ov_cad_adsutil SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WildcardMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysVars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoordinateSystems.cpp
  DEPS ov_cad_rb ov_cad_ge ov_win ov_base)

ov_tests(ov_cad_adsutil_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/WildcardMatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SelectionFilterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SysVarsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/UnitsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CoordinateSystemsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TextInputRobustnessTest.cpp
  DEPS ov_cad_adsutil)
