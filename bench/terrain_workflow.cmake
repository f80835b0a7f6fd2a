# The user's path on large surfaces: open, load the terrain module,
# relief-tin (with --contours also relief-iso), save; phases with time and
# peak memory. A host program, since it loads the module as the console host
# does.
ov_bench(terrain_workflow_bench SOURCES terrain_workflow.cpp terrain_points.cpp DEPS ov_terrain_store ov_cad_dxf ov_core)
ov_host_program(terrain_workflow_bench)
target_compile_options(terrain_workflow_bench PRIVATE ${OV_TERRAIN_CHARSET})
target_compile_definitions(terrain_workflow_bench PRIVATE OV_MODULE_DIR="${OV_MODULE_DIR}")
add_dependencies(terrain_workflow_bench relief)
