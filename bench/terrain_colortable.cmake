# Colour tables: an .rlc file of n series imported into relief.ini as the
# import command does it (file read, lines checked, keys set, section
# written back) at growing sizes up to 100k lines.
ov_bench(terrain_colortable_bench SOURCES terrain_colortable.cpp DEPS ov_terrain_colortable ov_terrain_host)
