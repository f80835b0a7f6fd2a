# Drawing database: making entities through entity lists, handle look-ups,
# DXF writing and reading.
if(TARGET ov_cad_ads)
  set(drawing_bench_deps ov_cad_ads ov_cad_db)
  set(drawing_bench_sources drawing_entities.cpp)
  if(TARGET ov_cad_dxf)
    list(APPEND drawing_bench_deps ov_cad_dxf)
    list(APPEND drawing_bench_sources drawing_dxf.cpp)
  endif()
  ov_bench(drawing_bench SOURCES ${drawing_bench_sources} DEPS ${drawing_bench_deps})
endif()
