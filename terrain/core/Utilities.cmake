# Geometry and input utilities and transient graphics shared by the whole
# terrain module: plain vector arithmetic lives with the records (no host),
# the input helpers, transient drawing and shape-font text with the shell.
target_sources(ov_terrain_shell PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/TransientGraphics.cpp)
