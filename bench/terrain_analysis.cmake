# The height bitmap's raster: 4096 x 4096 pixels from a 1000 x 1000 grid.
ov_bench(terrain_bitmap_bench SOURCES terrain_bitmap.cpp DEPS ov_terrain_bmp)
