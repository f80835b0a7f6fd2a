# Terrain surfaces stored in the drawing: reading points and TIN back.
if(TARGET ov_terrain_surfaces)
  ov_bench(terrain_storage_bench SOURCES terrain_storage.cpp terrain_points.cpp DEPS ov_terrain_surfaces)
endif()
