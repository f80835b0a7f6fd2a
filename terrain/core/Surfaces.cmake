# Surfaces in the drawing: the storage of points, lines and triangles as
# entities with their readers and writers, and the surface dialogs. The
# `relief` module links it.
ov_library(ov_terrain_surfaces SOURCES
  DtmData.cpp
  SurfaceDialogs.cpp
  SurfaceStorage.cpp
  DEPS ov_terrain_shell ov_terrain_core ov_cad_ed ov_cad_ads ov_cad_db ov_mfc ov_base)
target_compile_options(ov_terrain_surfaces PRIVATE ${OV_TERRAIN_CHARSET})

if(TARGET relief)
  target_link_libraries(relief PRIVATE ov_terrain_surfaces)
  target_link_options(relief PRIVATE "LINKER:--exclude-libs,libov_terrain_surfaces.a")
endif()

ov_tests(ov_terrain_surfaces_tests SOURCES
  tests/SurfaceStorageTest.cpp
  DEPS ov_terrain_surfaces ov_cad_dxf ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})

# The command table binds the surface commands.
target_link_libraries(ov_terrain_shell PUBLIC ov_terrain_surfaces)
