# Entity lists, tables, dictionaries and selection sets over the drawing
# database (target ov_cad_ads).
ov_library(ov_cad_ads SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EntityList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dictionaries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionSet.cpp
  DEPS ov_cad_db ov_cad_adsutil ov_cad_rb ov_win ov_base)

ov_tests(ov_cad_ads_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ComplexEntityTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/EntityListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TablesAndDictionariesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TableRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SelectionSetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../db/tests/SampleDrawing.cpp
  DEPS ov_cad_ads ov_cad_dxf)
