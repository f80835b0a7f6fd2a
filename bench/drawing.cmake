# Drawing database: making entities through entity lists, handle look-ups,
# DXF writing and reading.
ov_bench(drawing_bench SOURCES drawing_entities.cpp drawing_dxf.cpp DEPS ov_cad_ads ov_cad_db ov_cad_dxf)
# Open and save of drawings of 10k to 1M points with extended data: time and
# peak memory per size, each in a child process; --compare sets the Python
# DXF library's open and save beside it (its script stays in this folder).
ov_bench(drawing_files_bench SOURCES drawing_files.cpp terrain_points.cpp DEPS ov_base ov_cad_ads ov_cad_db ov_cad_dxf)
target_compile_definitions(drawing_files_bench PRIVATE OV_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
# The database's shared structures (one group, one dictionary, many
# applications' extended data) at 10k to 1M objects: cost per object and
# its ratio across the sizes.
ov_bench(drawing_structures_bench SOURCES drawing_structures.cpp DEPS ov_base ov_cad_db)
# Open and save against a C++ streaming DXF parser's read alone, on files
# given by path; built only where that parser is installed (nothing of the
# product uses it).
find_path(OV_DXFLIB_HEADER dxflib/dl_dxf.h)
find_library(OV_DXFLIB_LIBRARY dxflib)
if(OV_DXFLIB_HEADER AND OV_DXFLIB_LIBRARY)
  ov_bench(drawing_dxflib_bench SOURCES drawing_dxflib.cpp terrain_points.cpp
           DEPS ov_base ov_cad_db ov_cad_dxf ${OV_DXFLIB_LIBRARY})
else()
  message(STATUS "Streaming DXF parser not found: drawing_dxflib_bench is not built")
endif()
