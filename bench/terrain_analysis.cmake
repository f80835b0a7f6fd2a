# Terrain analyses: raster points located on a TIN (with the export that
# compare_grid_sampling.py times against matplotlib's LinearTriInterpolator)
# and rain-drop paths from every triangle.
ov_bench(terrain_analysis_bench SOURCES terrain_analysis.cpp terrain_points.cpp
  DEPS ov_terrain_analysis_core ov_terrain_tin)
# The height bitmap's raster: 4096 x 4096 pixels from a 1000 x 1000 grid.
ov_bench(terrain_bitmap_bench SOURCES terrain_bitmap.cpp DEPS ov_terrain_bmp)
