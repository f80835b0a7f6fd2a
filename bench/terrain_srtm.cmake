# SRTM tiles: reading a tile's bytes, its zipped form, the preview picture,
# and a whole tile's 1,442,401 points in degrees, UTM and Gauss-Krüger
# (compare_srtm_projections.py times PROJ on the same points).
ov_bench(terrain_srtm_bench SOURCES terrain_srtm.cpp DEPS ov_terrain_transfer ov_terrain_exchange_srtm)
target_compile_options(terrain_srtm_bench PRIVATE ${OV_TERRAIN_CHARSET})
