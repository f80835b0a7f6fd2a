# Sections through a TIN: cross profiles and a long axis on TINs of 100
# thousand and a million triangles.
ov_bench(terrain_sections_bench SOURCES terrain_sections.cpp terrain_points.cpp
  DEPS ov_terrain_profiles_core ov_terrain_tin)
target_compile_options(terrain_sections_bench PRIVATE ${OV_TERRAIN_CHARSET})
