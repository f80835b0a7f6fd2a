# The TIN commands (relief-tin and the in-memory rebuild) live with the
# surface storage they work through; the command table binds them.
target_sources(ov_terrain_surfaces PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/TinCommands.cpp)

ov_tests(ov_terrain_tin_commands_tests SOURCES
  tests/TinCommandsTest.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})

# The program that writes the sample drawing examples/hillside.dxf.
add_executable(ov_make_hillside ${PROJECT_SOURCE_DIR}/examples/make_hillside.cpp)
target_link_libraries(ov_make_hillside PRIVATE ov_terrain_surfaces ov_cad_dxf ov_core)
target_compile_options(ov_make_hillside PRIVATE ${OV_TERRAIN_CHARSET})

# The sample run through the console host.
add_dependencies(ov_terrain_tin_commands_tests relief ovhost)
target_compile_definitions(ov_terrain_tin_commands_tests PRIVATE
  OVHOST_PATH="$<TARGET_FILE:ovhost>"
  OV_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
