# Programs that load modules (ovhost and the tests that load a module into
# their own process) carry every platform library whole and export its
# symbols, so a module's references to the host resolve to the one copy in
# the program: one transcript, one driver, one set of documents.
set(OV_PLATFORM_LIBRARIES
  ov_base ov_win ov_mfc ov_uikits ov_cad_rb ov_cad_adsutil ov_cad_ge ov_cad_db ov_cad_ads ov_cad_dxf
  ov_cad_ed ov_cad_dcl ov_cad_ui ov_cad_app ov_core ov_vcl CACHE INTERNAL "")

# Modules are built into this folder; ovhost looks for them there.
set(OV_MODULE_DIR ${PROJECT_BINARY_DIR}/modules CACHE INTERNAL "")

# ov_host_program(TARGET [LIBRARIES libs...]): LIBRARIES narrows the platform
# libraries carried to those a program's modules need (a control container
# carries no CAD host); by default it carries them all.
function(ov_host_program target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  set(libraries ${OV_PLATFORM_LIBRARIES})
  if(ARG_LIBRARIES)
    set(libraries ${ARG_LIBRARIES})
  endif()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(whole "")
  foreach(lib ${libraries})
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
# program, so it links only code of its own: the static libraries among its
# DEPS and their dependencies, except the platform libraries (whose
# headers and compile settings it still uses). Linking a platform library
# into a module would give the process two copies of it (two transcripts,
# two drivers). The link is worked out when the whole project has been
# read, from DEPS and whatever else was linked to the module, so DEPS may
# name libraries defined later.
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
  # A deferred call reads its arguments when it runs: pass the name literally.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _ov_link_host_module [[${target}]])")
endfunction()

# The name a link item stands for: a target (aliases resolved), or the item.
function(_ov_link_item_target item out)
  if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
    set(item "${CMAKE_MATCH_1}")
  endif()
  if(TARGET "${item}")
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      set(item "${aliased}")
    endif()
  endif()
  set(${out} "${item}" PARENT_SCOPE)
endfunction()

function(_ov_link_host_module target)
  get_target_property(deps ${target} LINK_LIBRARIES)
  if(NOT deps)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY LINK_LIBRARIES "")
  set(archives "")
  set(others "")
  set(seen "")
  set(queue ${deps})
  while(queue)
    list(POP_FRONT queue item)
    _ov_link_item_target("${item}" item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(NOT TARGET "${item}")
      list(APPEND others "${item}")  # a system library or a linker flag
      continue()
    endif()
    if(item IN_LIST OV_PLATFORM_LIBRARIES)
      continue()  # the host program has it
    endif()
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
      list(APPEND others "${item}")
      continue()
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives "$<TARGET_FILE:${item}>")
      add_dependencies(${target} ${item})
    elseif(type STREQUAL "OBJECT_LIBRARY")
      target_sources(${target} PRIVATE "$<TARGET_OBJECTS:${item}>")
    endif()
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  # Compile settings of every dependency, platform ones included.
  foreach(dep ${deps})
    _ov_link_item_target("${dep}" dep)
    if(TARGET "${dep}")
      target_include_directories(${target} PRIVATE "$<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>")
      target_compile_definitions(${target} PRIVATE "$<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>")
      target_compile_options(${target} PRIVATE "$<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_OPTIONS>")
    endif()
  endforeach()
  if(archives)
    target_link_libraries(${target} PRIVATE "-Wl,--start-group" ${archives} "-Wl,--end-group")
  endif()
  if(others)
    target_link_libraries(${target} PRIVATE ${others})
  endif()
endfunction()
