# Modules at real sizes in the console host (the table driver's rows, the
# spot-height command's pick run, the REB import of a grid surface): cost
# per item and against the open and save of the result, each run an ovhost
# process of its own.
ov_bench(ovhost_runs_bench SOURCES ovhost_runs.cpp DEPS ov_cad_db ov_cad_dxf ov_terrain_exchange_reb ov_terrain_tin)
target_compile_definitions(ovhost_runs_bench PRIVATE OVHOST_PATH="$<TARGET_FILE:ovhost>")
add_dependencies(ovhost_runs_bench ovhost ovhv_kbx tablevault Vuzad relief)
