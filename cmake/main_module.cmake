# Ardex_VolmarX: the main gauge module.
# Its subsystems reference each other's module-wide variables, so all their sources form one
# object library, linked both into the shared module and into the tests.
set(VOLMAR_MODULE_DIRS core bridge autopilot nav_computer radio_nav references crew systems instruments)

set(volmar_module_sources "")
foreach(dir IN LISTS VOLMAR_MODULE_DIRS)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND volmar_module_sources ${found})
endforeach()
# Shared with the inertial unit through the host adapter library.
list(FILTER volmar_module_sources EXCLUDE REGEX "/core/panel_services\\.cpp$")

add_library(volmar_module_objs OBJECT ${volmar_module_sources})
target_include_directories(volmar_module_objs PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(volmar_module_objs PUBLIC volmar_platform volmar_devices volmar_host_adapter PRIVATE volmar_warnings)

add_library(Ardex_VolmarX SHARED $<TARGET_OBJECTS:volmar_module_objs>)
target_link_libraries(Ardex_VolmarX PRIVATE volmar_platform volmar_devices volmar_host_adapter)
set_target_properties(Ardex_VolmarX PROPERTIES PREFIX "" OUTPUT_NAME "Ardex_VolmarX")
target_link_options(Ardex_VolmarX PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined
                    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/gauge_module_exports.map)
set_target_properties(Ardex_VolmarX PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/gauge_module_exports.map)

# The standalone host's world (standalone_host/world) lets a system's test tick on its tokens
# and fly it (the NV's legs).
volmar_add_tests(volmar_module_tests DIRS ${VOLMAR_MODULE_DIRS} LIBS volmar_module_objs volmar_test_support volmar_world)
if(TARGET volmar_module_tests)
  # The loader test opens the built module.
  add_dependencies(volmar_module_tests Ardex_VolmarX)
endif()

# Only the two records are visible from the module.
add_test(NAME Ardex_VolmarX.ExportsOnlyItsRecords
         COMMAND ${CMAKE_SOURCE_DIR}/tools/check-exports.sh $<TARGET_FILE:Ardex_VolmarX>)

# End-to-end scripts of the module's folders, run through volmar-host once the host is built.
if(COMMAND volmar_add_script_tests)
  foreach(dir IN LISTS VOLMAR_MODULE_DIRS)
    volmar_add_script_tests(${dir})
  endforeach()
endif()

# One flight from the autopilot's panels, logged and plotted with what it was commanded beside
# what it flew, once for each pair of columns: build/<preset>/test_output/
# autopilot_flight_from_panels_{altitude,heading,speed}.svg.
if(COMMAND volmar_add_script_tests)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test_output)
  foreach(pair IN ITEMS altitude:sau_altitude_held_m,baro_alt_m heading:pnp_track_set_deg,heading_true_deg
                        speed:sau_speed_set_kmh,ias_kmh)
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 quantity)
    list(GET parts 1 columns)
    set(run_dir ${CMAKE_BINARY_DIR}/script_runs/autopilot/commanded_and_flown_${quantity})
    volmar_add_host_test(script.autopilot.commanded_and_flown.${quantity} ${run_dir}
      --quiet --fresh-sim-root ${run_dir}/sim
      --track-log ${CMAKE_BINARY_DIR}/test_output/autopilot_flight_from_panels_${quantity}.csv --track-plot ${columns}
      --script ${CMAKE_SOURCE_DIR}/autopilot/tests/scripts/plot/sau_commanded_and_flown.vhs)
  endforeach()
endif()

# The automatic landing from the panels, in smooth air and in light turbulence
# (autopilot/tests/scripts/landing).
if(COMMAND volmar_add_script_tests)
  foreach(script IN ITEMS sau_lands_automatically sau_lands_automatically_in_turbulence)
    set(run_dir ${CMAKE_BINARY_DIR}/script_runs/autopilot/${script})
    set(name script.autopilot.${script})
    volmar_add_host_test(${name} ${run_dir} --quiet --fresh-sim-root ${run_dir}/sim
      --script ${CMAKE_SOURCE_DIR}/autopilot/tests/scripts/landing/${script}.vhs)
  endforeach()
endif()

# A value that another add-on left in spoil_tr_pos before the main module starts: the module
# SpoilerPreset, loaded first, sets it at its own start.
add_library(spoiler_preset_module SHARED ${CMAKE_SOURCE_DIR}/core/tests/modules/spoiler_preset.cpp)
target_link_libraries(spoiler_preset_module PRIVATE volmar_warnings)
target_include_directories(spoiler_preset_module PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(spoiler_preset_module PROPERTIES PREFIX "" OUTPUT_NAME "SpoilerPreset"
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/test_modules)
if(COMMAND volmar_add_script_tests)
  set(run_dir ${CMAKE_BINARY_DIR}/script_runs/core/spoiler_preset)
  volmar_add_host_test(script.core.spoiler_preset ${run_dir}
    --quiet --world scripted --fresh-sim-root ${run_dir}/sim
    --module $<TARGET_FILE:spoiler_preset_module> --module $<TARGET_FILE:Ardex_VolmarX>
    --script ${CMAKE_SOURCE_DIR}/core/tests/preset/spoiler_preset.vhs)
  if(TARGET volmar_module_tests)
    add_dependencies(volmar_module_tests spoiler_preset_module)
  endif()
endif()

# The inertial unit's link with the main module loaded first (the default order of the
# simulator folder loads the unit first): the same end-to-end script binds the unit's names.
if(COMMAND volmar_add_script_tests)
  set(run_dir ${CMAKE_BINARY_DIR}/script_runs/radio_nav/nav_link_main_first)
  volmar_add_host_test(script.radio_nav.nav_link_main_first ${run_dir}
    --quiet --fresh-sim-root ${run_dir}/sim
    --module $<TARGET_FILE:Ardex_VolmarX> --module $<TARGET_FILE:Ardex_Kirsa_N2_V1_02>
    --script ${CMAKE_SOURCE_DIR}/radio_nav/tests/scripts/nav_link_inertial_unit.vhs)
endif()

# The punched card written by the route utility and read in through volmar-host: a sound card
# and one with a separator missing (nav_computer/tests/host).
if(VOLMAR_UTILITY AND COMMAND volmar_add_script_tests)
  foreach(case IN ITEMS read_card read_faulty_card)
    set(fault 0)
    if(case STREQUAL read_faulty_card)
      set(fault 1)
    endif()
    add_test(NAME script.nav_computer.card_in_host.${case}
      COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:volmar-host> -DCLI=$<TARGET_FILE:perfador-cli>
              -DRUN_DIR=${CMAKE_BINARY_DIR}/script_runs/nav_computer/card_in_host/${case}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/nav_computer/tests/host/${case}.vhs -DFAULT=${fault}
              -P ${CMAKE_SOURCE_DIR}/nav_computer/tests/host/card_in_host.cmake)
    set_tests_properties(script.nav_computer.card_in_host.${case} PROPERTIES
      ENVIRONMENT "XDG_DOCUMENTS_DIR=${CMAKE_BINARY_DIR}/script_runs/nav_computer/card_in_host/${case}/Documents"
      LABELS script)
  endforeach()
endif()
