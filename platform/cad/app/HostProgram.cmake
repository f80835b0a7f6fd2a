# Programs that load modules (ovhost and the tests that load a module into
# their own process) carry every platform library whole and export its
# symbols, so a module's references to the host resolve to the one copy in
# the program: one transcript, one driver, one set of documents.
set(OV_PLATFORM_LIBRARIES
  ov_base ov_win ov_mfc ov_uikits ov_cad_rb ov_cad_adsutil ov_cad_ge ov_cad_db ov_cad_ads ov_cad_dxf
  ov_cad_ed ov_cad_app ov_core CACHE INTERNAL "")

# Modules are built into this folder; ovhost looks for them there.
set(OV_MODULE_DIR ${PROJECT_BINARY_DIR}/modules CACHE INTERNAL "")

function(ov_host_program target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(whole "")
  foreach(lib ${OV_PLATFORM_LIBRARIES})
    if(TARGET ${lib})
      list(APPEND whole "$<TARGET_FILE:${lib}>")
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()

# A module: a shared library exporting acrxEntryPoint that programs made
# with ov_host_program load. It takes the platform's symbols from the
# program, so it links only its own code.
function(ov_host_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  if(ARG_DEPS)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  else()
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${OV_MODULE_DIR})
  endif()
endfunction()
