# Survey points in the drawing and the point commands; the command table
# binds them.
target_sources(ov_terrain_surfaces PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PointCommands.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PointLabels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SurveyPoints.cpp)

ov_tests(ov_terrain_points_tests SOURCES
  tests/PointCommandsTest.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})
add_dependencies(ov_terrain_points_tests relief ovhost)
target_compile_definitions(ov_terrain_points_tests PRIVATE OVHOST_PATH="$<TARGET_FILE:ovhost>")
