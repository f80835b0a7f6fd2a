# The command list (RELIEF?): a programmable dialog of the host, written as
# a dialog file, listing the command table; the command table binds it.
target_sources(ov_terrain_shell PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/CommandList.cpp)
target_link_libraries(ov_terrain_shell PUBLIC ov_cad_dcl)

ov_tests(ov_terrain_command_list_tests SOURCES
  tests/CommandListTest.cpp
  DEPS ov_terrain_shell ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})
