# Drawing database: making entities through entity lists, handle look-ups,
# DXF writing and reading.
ov_bench(drawing_bench SOURCES drawing_entities.cpp drawing_dxf.cpp DEPS ov_cad_ads ov_cad_db ov_cad_dxf)
