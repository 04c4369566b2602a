# The punched card read in by the crew in volmar-host.exe under Wine: lays out a fresh simulator
# folder, puts the card of windows/tests/card there (written by perfador-cli with the steps of
# nav_computer/tests/host/card_in_host.cmake), optionally takes a separator out of one line, and
# runs the script that reads the card in through the reader panel.
#   cmake -DWINE_TEST=... -DPREFIX=... -DCLIENT=... -DHOST=... -DRUN_DIR=... -DCARD=... -DSCRIPT=...
#         [-DFAULT=1] -P card_in_wine.cmake
set(run ${WINE_TEST} run ${PREFIX} ${RUN_DIR} --client-library ${CLIENT} -- ${HOST})
file(REMOVE_RECURSE ${RUN_DIR})
execute_process(COMMAND bash ${run} --quiet --fresh-sim-root ${RUN_DIR}/sim --frames 0 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "laying out the simulator folder failed: ${rc}")
endif()
set(card ${RUN_DIR}/sim/Gauges/pizma_cfg/pizma.txt)
file(READ ${CARD} text)
if(FAULT)
  string(REPLACE "num_02=56*30.0,038*10.0" "num_02=56*30.0038*10.0" faulty "${text}")
  if(faulty STREQUAL text)
    message(FATAL_ERROR "the card has no line num_02 to spoil")
  endif()
  set(text "${faulty}")
endif()
file(WRITE ${card} "${text}")
execute_process(COMMAND bash ${run} --quiet --sim-root ${RUN_DIR}/sim --script ${SCRIPT}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE rc)
message("${output}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "volmar-host ${SCRIPT}: ${rc}")
endif()
