# The demonstration flight, flown in a fresh simulator folder with a documents folder of its own,
# and what is made of it:
#   MODE=demo    the report of its phases, the track log, the recorder log and the pictures
#   MODE=check   its recorder log compared with the golden trace (the golden-trace test)
#   MODE=golden  its recorder log thinned into the golden trace, replacing the committed one
#   cmake -DMODE=... -DBIN=BUILD/bin -DSOURCE=REPO -DRUN_DIR=... -P demo_flight.cmake
#
# The flight itself is the flight Sheremetyevo - Pulkovo: flight_svo_led.cmake writes its card
# with perfador-cli (from flight_svo_led.route) and flies flight_svo_led.vhs; recorder_on.vhs
# runs before it and switches the flight data recorder on, so that it records the whole flight.
cmake_minimum_required(VERSION 3.25)
set(scripts ${SOURCE}/standalone_host/scripts)
set(golden ${SOURCE}/standalone_host/tests/golden/demo_flight.msrp.txt)
set(tolerances ${SOURCE}/standalone_host/tests/golden/demo_flight.tolerances)
set(card ${RUN_DIR}/sim/Gauges/pizma_cfg/pizma.txt)
set(recorder ${RUN_DIR}/Documents/Volmar_MSRP/msrp.txt)

file(REMOVE_RECURSE ${RUN_DIR})
file(MAKE_DIRECTORY ${RUN_DIR}/Documents)
# The recorder writes into this documents folder, never into the user's.
set(ENV{XDG_DOCUMENTS_DIR} ${RUN_DIR}/Documents)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${CMAKE_COMMAND} -DHOST=${BIN}/volmar-host -DCLI=${BIN}/perfador-cli -DRUN_DIR=${RUN_DIR}
                        -DTRACK_LOG=${RUN_DIR}/track.csv "-DHOST_ARGS=--quiet;--mode-log;${RUN_DIR}/modes.csv;--script;${scripts}/recorder_on.vhs"
                        -P ${scripts}/flight_svo_led.cmake
                OUTPUT_FILE ${RUN_DIR}/flight.log ERROR_FILE ${RUN_DIR}/flight.log
                RESULT_VARIABLE rc)
file(STRINGS ${RUN_DIR}/flight.log summary REGEX "^volmar-host: [0-9]+ frames")
list(GET summary -1 summary)  # the flight's own line, after the one of laying out the folder
file(STRINGS ${RUN_DIR}/flight.log failures REGEX "events not acted on: [0-9o]")
# A flight whose own checks failed is still reported and compared (the comparison names what
# changed first), but the run fails at the end and its golden trace is never written.
set(flight_failed "")
if(NOT rc EQUAL 0 OR failures)
  file(STRINGS ${RUN_DIR}/flight.log failed_expects REGEX "expect failed")
  list(LENGTH failed_expects failed_count)
  set(flight_failed "the flight failed (${failed_count} of its expects failed); its log is ${RUN_DIR}/flight.log")
  if(NOT EXISTS ${recorder} OR NOT EXISTS ${RUN_DIR}/track.csv OR MODE STREQUAL "golden")
    file(READ ${RUN_DIR}/flight.log log)
    message(FATAL_ERROR "${log}\n${flight_failed}")
  endif()
  message("${flight_failed}")
endif()
if(NOT EXISTS ${recorder})
  message(FATAL_ERROR "the flight left no recorder log ${recorder}")
endif()

if(MODE STREQUAL "demo")
  message("The demonstration flight: ${summary}")
  set(card_args --modes ${RUN_DIR}/modes.csv)
  if(EXISTS ${card})
    list(APPEND card_args --card ${card})
  endif()
  execute_process(COMMAND ${BIN}/volmar-flight-report ${RUN_DIR}/track.csv ${RUN_DIR} ${card_args}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the report could not be made (${rc})")
  endif()
  execute_process(COMMAND ${BIN}/volmar-host --plot-recorder ${recorder} ${RUN_DIR}/recorder.svg
                          alt_bar,alt_r,IAS,v_y,kren,tang OUTPUT_QUIET RESULT_VARIABLE rc)
  message("  track log ${RUN_DIR}/track.csv (its plot track.svg), recorder log ${recorder} (its plot recorder.svg),"
          " the autopilot's mode log ${RUN_DIR}/modes.csv, the flight's own output ${RUN_DIR}/flight.log")
elseif(MODE STREQUAL "check")
  execute_process(COMMAND ${BIN}/volmar-golden compare ${golden} ${recorder} ${tolerances} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the flight differs from its golden trace ${golden}; if the change is meant, "
                        "./volmar golden writes the trace again")
  endif()
elseif(MODE STREQUAL "golden")
  execute_process(COMMAND ${BIN}/volmar-golden reduce ${recorder} ${golden} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the golden trace could not be written (${rc})")
  endif()
  execute_process(COMMAND ${BIN}/volmar-golden compare ${golden} ${recorder} ${tolerances} RESULT_VARIABLE rc)
else()
  message(FATAL_ERROR "MODE is demo, check or golden")
endif()
if(flight_failed)
  message(FATAL_ERROR "${flight_failed}")
endif()
