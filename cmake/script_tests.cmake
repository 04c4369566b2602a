# volmar_add_script_tests(DIR): every DIR/tests/scripts/*.vhs becomes a ctest test that runs
# volmar-host --script on it with the default modules, in a fresh copy of the build's
# simulator folder (so runs do not see each other's files) and with a documents folder of
# its own (the recorder writes there, never into the user's home). A run whose world received
# key events it did not act on fails too: the host lists them on its last lines.
function(volmar_add_script_tests dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/scripts/*.vhs)
  string(REPLACE "/" "." prefix ${dir})
  foreach(script IN LISTS scripts)
    get_filename_component(name ${script} NAME_WE)
    set(run_dir ${CMAKE_BINARY_DIR}/script_runs/${prefix}/${name})
    add_test(NAME script.${prefix}.${name}
      COMMAND $<TARGET_FILE:volmar-host> --quiet --fresh-sim-root ${run_dir}/sim --script ${script})
    set_tests_properties(script.${prefix}.${name} PROPERTIES
      ENVIRONMENT "XDG_DOCUMENTS_DIR=${run_dir}/Documents;SDL_AUDIODRIVER=dummy"
      FAIL_REGULAR_EXPRESSION "events not acted on: [0-9o]"
      LABELS script)
  endforeach()
endfunction()
