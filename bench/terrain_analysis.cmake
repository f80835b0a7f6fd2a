# Terrain analyses: raster points located on a TIN (with the export that
# compare_grid_sampling.py times against matplotlib's LinearTriInterpolator)
# and rain-drop paths from every triangle.
ov_bench(terrain_analysis_bench SOURCES terrain_analysis.cpp terrain_points.cpp terrain_surfaces.cpp
  DEPS ov_terrain_analysis_core ov_terrain_tin)
# The height bitmap's raster: 4096 x 4096 pixels from a 1000 x 1000 grid.
ov_bench(terrain_bitmap_bench SOURCES terrain_bitmap.cpp DEPS ov_terrain_bmp)

# The cut lines of two TINs against the comparison library's surface
# intersection, built only where that library is installed.
find_path(OV_CGAL_PMP_HEADER CGAL/Polygon_mesh_processing/intersection.h)
if(OV_CGAL_PMP_HEADER)
  find_package(CGAL QUIET)
endif()
if(OV_CGAL_PMP_HEADER AND CGAL_FOUND)
  ov_bench(terrain_intersection_bench SOURCES terrain_intersection.cpp terrain_points.cpp terrain_surfaces.cpp
    DEPS ov_terrain_analysis_core ov_terrain_tin CGAL::CGAL)
else()
  message(STATUS "Comparison mesh library not found: terrain_intersection_bench is not built")
endif()
