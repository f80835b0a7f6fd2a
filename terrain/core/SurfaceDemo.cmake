# The surface-management script examples/surfaces.scr run through the
# console host on the sample hillside, and the saved drawing read back.
ov_tests(ov_terrain_surface_demo_tests SOURCES
  tests/SurfaceDemoTest.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})
add_dependencies(ov_terrain_surface_demo_tests relief ovhost)
target_compile_definitions(ov_terrain_surface_demo_tests PRIVATE
  OVHOST_PATH="$<TARGET_FILE:ovhost>"
  OV_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
