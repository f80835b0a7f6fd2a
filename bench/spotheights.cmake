# Spot heights stored in the drawing: the model rebuilt from and written
# back to the extended data of chains of points.
ov_bench(spotheights_storage_bench SOURCES spotheights_storage.cpp DEPS ov_spot_model)

# The palette pages on the same chains: the point table refilled when its
# tab comes to the front, and a whole chain deleted in one selection.
ov_bench(spotheights_pages_bench SOURCES spotheights_pages.cpp DEPS ov_spot_dialogs ov_spot_model)

# The crossing test of "Observe" on lattices of 1k, 5k and 20k connections
# (bench/compare_crossings.py times shapely's STRtree on the same segments).
ov_bench(spotheights_crossings_bench SOURCES spotheights_crossings.cpp DEPS ov_spot_dialogs)

# The chain search of "Edit points in between" on chains and grids of 1k,
# 10k and 50k points (bench/compare_chains.py runs SciPy's Dijkstra on the
# same graphs).
ov_bench(spotheights_chains_bench SOURCES spotheights_chains.cpp DEPS ov_spot_dialogs ov_spot_model)
