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
  HostUtilities.cpp
  LayerLock.cpp
  RegistrySettings.cpp
  ReliefIni.cpp
  ReliefShell.cpp
  TerrainHelpers.cpp
  DEPS ov_terrain_core ov_cad_app ov_cad_ed ov_cad_ads ov_cad_db ov_cad_adsutil ov_cad_rb ov_mfc ov_win ov_base)
target_compile_options(ov_terrain_shell PRIVATE ${OV_TERRAIN_CHARSET})

# The terrain code stays a module's own: two modules built from these
# libraries never share its state through the program's symbols.
function(ov_terrain_module target)
  target_compile_options(${target} PRIVATE ${OV_TERRAIN_CHARSET})
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,libov_terrain_shell.a:libov_terrain_core.a")
endfunction()

ov_host_module(relief SOURCES ReliefModule.cpp DEPS ov_terrain_shell)
ov_terrain_module(relief)

ov_tests(ov_terrain_shell_tests SOURCES
  tests/DispatcherTest.cpp
  tests/HostCallsTest.cpp
  tests/LayersAndHelpersTest.cpp
  tests/RegistrySettingsTest.cpp
  tests/ReliefIniTest.cpp
  tests/ReliefShellTest.cpp
  DEPS ov_terrain_shell ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})

# A second module on the shell with rows of its own (a command that fails,
# one that shows its drawing's context), and the tests that load both
# modules into a host: this test program and the console host.
set(OV_SHELLTEST_MODULE_DIR ${CMAKE_CURRENT_BINARY_DIR}/shelltest)
ov_host_module(ov_terrain_shelltest_module SOURCES tests/module/ShellTestModule.cpp
  DEPS ov_terrain_shell
  OUTPUT_DIRECTORY ${OV_SHELLTEST_MODULE_DIR})
ov_terrain_module(ov_terrain_shelltest_module)

# The test program links the shell only to read the command table; the
# modules keep their own copies of the terrain code.
ov_tests(ov_terrain_shell_module_tests SOURCES tests/ReliefModuleTest.cpp
  DEPS ov_terrain_shell ov_core
  COMPILE_OPTIONS ${OV_TERRAIN_CHARSET})
ov_host_program(ov_terrain_shell_module_tests)
add_dependencies(ov_terrain_shell_module_tests relief ov_terrain_shelltest_module ovhost)
target_compile_definitions(ov_terrain_shell_module_tests PRIVATE
  OV_RELIEF_MODULE="$<TARGET_FILE:relief>"
  OV_SHELLTEST_MODULE="$<TARGET_FILE:ov_terrain_shelltest_module>"
  OVHOST_PATH="$<TARGET_FILE:ovhost>"
  OV_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
