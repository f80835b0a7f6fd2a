# Triangle location for the user and LISP: projecting points and objects
# onto the current surface, tracking the height under the cursor, and the
# surface data functions. They work through the surface storage, as the TIN
# commands do; the command table binds them.
target_sources(ov_terrain_surfaces PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/LocationCommands.cpp)

ov_tests(ov_terrain_location_commands_tests SOURCES
  tests/LocationCommandsTest.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})

# One script through the console host.
add_dependencies(ov_terrain_location_commands_tests relief ovhost)
target_compile_definitions(ov_terrain_location_commands_tests PRIVATE OVHOST_PATH="$<TARGET_FILE:ovhost>")
