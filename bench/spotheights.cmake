# Spot heights stored in the drawing: the model rebuilt from and written
# back to the extended data of chains of points.
ov_bench(spotheights_storage_bench SOURCES spotheights_storage.cpp DEPS ov_spot_model)

# The crossing test of "Observe" on lattices of 1k, 5k and 20k connections
# (bench/compare_crossings.py times shapely's STRtree on the same segments).
ov_bench(spotheights_crossings_bench SOURCES spotheights_crossings.cpp DEPS ov_spot_dialogs)
