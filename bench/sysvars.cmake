# The variable browser's description file read into the variable model.
ov_bench(sysvars_bench SOURCES sysvars_description.cpp DEPS ov_sysvars)
target_compile_definitions(sysvars_bench PRIVATE OV_SYSVARS_DIR="${CMAKE_SOURCE_DIR}/sysvars")
