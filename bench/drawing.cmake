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
ov_bench(drawing_structures_bench SOURCES drawing_structures.cpp DEPS ov_cad_db)
