# The favourites control loading its two files: a flat list of favourites
# under the root.
ov_bench(favorites_bench SOURCES favorites_load.cpp DEPS ov_favorites)
