# Contour tracing, and the export that compare_contours.py times against
# matplotlib's tricontour on the same TIN and levels.
ov_bench(terrain_contours_bench SOURCES terrain_contours.cpp terrain_points.cpp
  DEPS ov_terrain_contours_core ov_terrain_tin)
