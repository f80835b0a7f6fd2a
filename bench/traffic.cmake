# The traffic module's compound-curve candidates: every pairing of the
# segments of two long road edges, filtered and chosen.
ov_bench(traffic_corner_bench SOURCES traffic_corner.cpp DEPS ov_traffic)
