# Drawing database: making entities through entity lists, handle look-ups,
# DXF writing and reading.
ov_bench(drawing_bench SOURCES drawing_entities.cpp drawing_dxf.cpp DEPS ov_cad_ads ov_cad_db ov_cad_dxf)
# Open and save of drawings of 10k to 1M points with extended data: time and
# peak memory per size, each in a child process.
ov_bench(drawing_files_bench SOURCES drawing_files.cpp terrain_points.cpp DEPS ov_cad_ads ov_cad_db ov_cad_dxf)
