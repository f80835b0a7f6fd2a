# The terrain module's shell: the host call layer, the command table and
# its dispatcher with the per-drawing surface contexts, the registry
# settings, relief.ini, the error log, layer locking and small helpers; and
# `relief`, the module the host loads by name.
ov_library(ov_terrain_shell SOURCES
  CommandTable.cpp
  Dispatcher.cpp
  DrawingContext.cpp
  ErrorLog.cpp
  HostCalls.cpp
  LayerLock.cpp
  RegistrySettings.cpp
  ReliefIni.cpp
  ReliefShell.cpp
  TerrainHelpers.cpp
  DEPS ov_terrain_core ov_cad_app ov_cad_ed ov_cad_ads ov_cad_db ov_cad_adsutil ov_cad_rb ov_mfc ov_win ov_base)
target_compile_options(ov_terrain_shell PRIVATE ${OV_TERRAIN_CHARSET})

# The module keeps the terrain code to itself: two modules built from this
# library never share its state through the program's symbols.
ov_host_module(relief SOURCES ReliefModule.cpp DEPS ov_terrain_shell)
target_compile_options(relief PRIVATE ${OV_TERRAIN_CHARSET})
target_link_options(relief PRIVATE "LINKER:--exclude-libs,libov_terrain_shell.a:libov_terrain_core.a")
