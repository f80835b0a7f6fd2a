# Spot heights stored in the drawing: the model rebuilt from and written
# back to the extended data of chains of points.
ov_bench(spotheights_storage_bench SOURCES spotheights_storage.cpp DEPS ov_spot_model)
