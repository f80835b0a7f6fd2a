# REB files: a grid surface exported as records 45 and 58 and read back
# (records, number resolution, neighbour links) at growing sizes.
ov_bench(terrain_reb_bench SOURCES terrain_reb.cpp DEPS ov_terrain_exchange_reb ov_terrain_tin)
