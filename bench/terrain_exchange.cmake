# Terrain files: the surface file written and read, point-file lines parsed,
# and the duplicate-point audit over a sorted array.
ov_bench(terrain_exchange_bench SOURCES terrain_exchange.cpp DEPS ov_terrain_exchange ov_terrain_store)
