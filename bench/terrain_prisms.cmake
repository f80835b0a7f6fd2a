# Earthworks: prism volumes between two surfaces.
ov_bench(terrain_prisms_bench SOURCES terrain_prisms.cpp terrain_points.cpp terrain_surfaces.cpp DEPS ov_terrain_earthworks_core
  ov_terrain_tin)
