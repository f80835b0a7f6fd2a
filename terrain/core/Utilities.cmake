# Geometry and input utilities and transient graphics shared by the whole
# terrain module: the vector arithmetic and the shape-font reader live with
# the records (no host), the input helpers and transient drawing with the
# shell.
target_sources(ov_terrain_core PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/ShapeFont.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/VectorGeometry.cpp)
target_sources(ov_terrain_shell PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/TransientGraphics.cpp)

ov_tests(ov_terrain_utilities_tests SOURCES
  tests/ShapeFontTest.cpp
  tests/ShapeFontWriter.cpp
  tests/VectorGeometryTest.cpp
  tests/HostUtilitiesTest.cpp
  tests/TransientGraphicsTest.cpp
  DEPS ov_terrain_shell ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})

# relief-pzeig shows the point numbers of a surface with the vector text.
target_sources(ov_terrain_surfaces PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/PointNumbersOnScreen.cpp)
ov_tests(ov_terrain_point_numbers_tests SOURCES
  tests/PointNumbersOnScreenTest.cpp
  tests/ShapeFontWriter.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})
# The shell's command table pulls in surface commands that need the shell's
# transient graphics again: one more round through the cycle of archives.
set_property(TARGET ov_terrain_shell PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
