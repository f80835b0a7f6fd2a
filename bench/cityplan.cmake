# The urban-planning conversion on plans in the other application's style.
ov_bench(cityplan_bench SOURCES cityplan_conversion.cpp DEPS ov_cityplan ov_cityplan_sample ov_core)
