# volmar_add_script_tests(DIR): every DIR/tests/scripts/*.vhs becomes a ctest test that runs
# volmar-host --script on it with the default modules, in a fresh copy of the build's
# simulator folder (so runs do not see each other's files) and with a documents folder of
# its own (the recorder writes there, never into the user's home). A run whose world received
# key events it did not act on fails too: the host lists them on its last lines.
#
# The last line of a run whose world received key events it did not act on.
set(VOLMAR_HOST_TEST_FAILURE "events not acted on: [0-9o]")

# In the Windows build the same scripts run the Windows host and DLLs under Wine
# (windows/wine-test.sh), one at a time, with the tests' stand-in client library.
if(WIN32)
  set(VOLMAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix CACHE INTERNAL "the Wine prefix of the Windows tests")

  # volmar_add_wine_host_test(NAME RUN_DIR HOST_ARGS...): volmar-host.exe under Wine.
  function(volmar_add_wine_host_test name run_dir)
    add_test(NAME ${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/windows/wine-test.sh run ${VOLMAR_WINE_PREFIX} ${run_dir}
              --client-library $<TARGET_FILE_DIR:SimConnect> -- $<TARGET_FILE:volmar-host> ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_documents
                         FAIL_REGULAR_EXPRESSION "${VOLMAR_HOST_TEST_FAILURE}" LABELS "script;wine")
  endfunction()
endif()

# volmar_add_host_test(NAME RUN_DIR HOST_ARGS...): a test that runs volmar-host with these
# arguments and RUN_DIR/Documents as the documents folder. NAME starts with "script."; in the
# Windows build it starts with "wine." instead.
function(volmar_add_host_test name run_dir)
  if(WIN32)
    string(REGEX REPLACE "^script\\." "wine." name ${name})
    volmar_add_wine_host_test(${name} ${run_dir} ${ARGN})
    return()
  endif()
  add_test(NAME ${name} COMMAND $<TARGET_FILE:volmar-host> ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "XDG_DOCUMENTS_DIR=${run_dir}/Documents;SDL_AUDIODRIVER=dummy"
    FAIL_REGULAR_EXPRESSION "${VOLMAR_HOST_TEST_FAILURE}" LABELS script)
endfunction()

function(volmar_add_script_tests dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/scripts/*.vhs)
  string(REPLACE "/" "." prefix ${dir})
  foreach(script IN LISTS scripts)
    get_filename_component(name ${script} NAME_WE)
    set(run_dir ${CMAKE_BINARY_DIR}/script_runs/${prefix}/${name})
    if(WIN32)
      # The Windows host has no virtual game controllers.
      file(STRINGS ${script} moves_joysticks REGEX "^[ \t]*joystick[ \t]")
      if(moves_joysticks)
        continue()
      endif()
    endif()
    volmar_add_host_test(script.${prefix}.${name} ${run_dir}
      --quiet --fresh-sim-root ${run_dir}/sim --script ${script})
  endforeach()
endfunction()
