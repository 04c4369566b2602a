# A card written by the route utility, read in by the crew in volmar-host: lays out a fresh
# simulator folder, writes the card there with perfador-cli (a turning-point route, an
# aerodrome, an RSBN and a VOR/DME beacon), optionally takes a separator out of one line, and
# runs the script that reads the card in through the reader panel.
#   cmake -DHOST=... -DCLI=... -DRUN_DIR=... -DSCRIPT=... [-DFAULT=1] -P card_in_host.cmake
file(REMOVE_RECURSE ${RUN_DIR})
execute_process(COMMAND ${HOST} --quiet --fresh-sim-root ${RUN_DIR}/sim --frames 0 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "laying out the simulator folder failed: ${rc}")
endif()
set(card ${RUN_DIR}/sim/Gauges/pizma_cfg/pizma.txt)
# One perfador-cli command a row, its arguments separated by "|".
set(steps
  "new-card|${card}"
  "set|${card}|1|shirota=N55*58.2|dolgota=E037*24.9"
  "set|${card}|2|shirota=N56*30.0|dolgota=E038*10.0"
  "set|${card}|61|shirota=N55*58.0|dolgota=E037*25.0|kurs=245.0|ms=10.3|rm=71"
  "set|${card}|71|shirota=N55*52.0|dolgota=E037*26.0|frequency=35|ms=0.0|--rsbn"
  "set|${card}|72|shirota=N56*20.0|dolgota=E038*00.0|frequency=113.30|ms=9.5")
foreach(step IN LISTS steps)
  string(REPLACE "|" ";" args "${step}")
  execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "perfador-cli ${step} failed: ${rc}")
  endif()
endforeach()
if(FAULT)
  file(READ ${card} text)
  string(REPLACE "num_02=56*30.0,038*10.0" "num_02=56*30.0038*10.0" faulty "${text}")
  if(faulty STREQUAL text)
    message(FATAL_ERROR "the card has no line num_02 to spoil")
  endif()
  file(WRITE ${card} "${faulty}")
endif()
execute_process(COMMAND ${HOST} --quiet --sim-root ${RUN_DIR}/sim --script ${SCRIPT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "volmar-host ${SCRIPT}: ${rc}")
endif()
