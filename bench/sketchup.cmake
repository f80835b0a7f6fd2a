# The modeller exchange taking back a drawing of many blocks whose names all
# clash with the drawing's own.
ov_bench(sketchup_return_bench SOURCES sketchup_return.cpp DEPS ov_sketchup ov_cad_dxf)
