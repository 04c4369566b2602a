# The flight Sheremetyevo - Pulkovo in volmar-host: lays out a fresh simulator folder, writes
# the route card there with perfador-cli from flight_svo_led.route (as the crew creates it in
# the utility) and flies flight_svo_led.vhs with both modules, writing the track log.
# With CHECK (route_track_check) the track is then held against the card and the runway: every
# turning point passed within 1 km, in order; the touchdown on Pulkovo 28L in its touchdown zone
# below 2 m/s, the roll-out within 10 m of the centre line to a stop. The track log has ten rows
# a second, for the touchdown.
#   cmake -DHOST=volmar-host -DCLI=perfador-cli -DRUN_DIR=DIR [-DCHECK=route_track_check]
#         [-DTRACK_LOG=FILE] [-DHOST_ARGS="--quiet;..."] -P flight_svo_led.cmake
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${RUN_DIR}/sim)
execute_process(COMMAND ${HOST} --quiet --fresh-sim-root ${RUN_DIR}/sim --frames 0 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "laying out the simulator folder failed: ${rc}")
endif()
set(card ${RUN_DIR}/sim/Gauges/pizma_cfg/pizma.txt)
execute_process(COMMAND ${CLI} new-card ${card} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "perfador-cli new-card failed: ${rc}")
endif()
file(STRINGS ${here}/flight_svo_led.route lines REGEX "^[0-9]")
foreach(line IN LISTS lines)
  separate_arguments(args UNIX_COMMAND "${line}")
  list(GET args 0 slot)
  list(REMOVE_AT args 0)
  set(flags)
  if(slot GREATER_EQUAL 71 AND "${args}" MATCHES "frequency=[0-9]+(;|$)")
    set(flags --rsbn)  # a channel number, not a frequency
  endif()
  execute_process(COMMAND ${CLI} set ${card} ${slot} ${args} ${flags} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "perfador-cli set ${slot} ${args}: ${rc}")
  endif()
endforeach()
if(NOT TRACK_LOG)
  set(TRACK_LOG ${RUN_DIR}/track.csv)
endif()
execute_process(COMMAND ${HOST} ${HOST_ARGS} --sim-root ${RUN_DIR}/sim --script ${here}/flight_svo_led.vhs
                        --track-log ${TRACK_LOG} --track-log-interval 0.1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "volmar-host flight_svo_led.vhs: ${rc}")
endif()
if(CHECK)
  execute_process(COMMAND ${CHECK} ${card} ${TRACK_LOG} 1 6
                          --landing ${here}/../world/data/globe/runways.csv ULLI 28L RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the track missed a turning point of the card or the runway: ${rc}")
  endif()
endif()
