# Terrain surfaces stored in the drawing: reading points and TIN back.
ov_bench(terrain_storage_bench SOURCES terrain_storage.cpp terrain_points.cpp DEPS ov_terrain_store)
