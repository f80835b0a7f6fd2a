# Terrain core: triangulation, breakline insertion and point location.
ov_bench(terrain_tin_bench SOURCES terrain_tin.cpp terrain_points.cpp DEPS ov_terrain_tin)

# The same triangulations by the comparison library, built only where it is
# installed. Nothing else links it.
find_path(OV_CGAL_DELAUNAY_HEADER CGAL/Delaunay_triangulation_2.h)
if(OV_CGAL_DELAUNAY_HEADER)
  find_package(CGAL QUIET)
endif()
if(OV_CGAL_DELAUNAY_HEADER AND CGAL_FOUND)
  ov_bench(terrain_tin_cgal_bench SOURCES terrain_tin_cgal.cpp terrain_points.cpp DEPS CGAL::CGAL)
else()
  message(STATUS "Comparison triangulation library not found: terrain_tin_cgal_bench is not built")
endif()

# Terrain edits: the raster's sampling and the breakline take-over.
ov_bench(terrain_edit_bench SOURCES terrain_edit.cpp terrain_points.cpp DEPS ov_terrain_tin)
