# Saved flights: the host's flight file holds what the script set, and loading it brings it
# back.
set token 61 180
set simvar "FUEL TANK LEFT AUX QUANTITY" 500 gallon
frames 18
save flight ScriptCruise
expect file Flights/ScriptCruise.FLT contains [volmar-host flight]
expect file Flights/ScriptCruise.FLT contains 61 = 180

set token 61 0
release token 61
set simvar "FUEL TANK LEFT AUX QUANTITY" 100 gallon
load flight ScriptCruise
expect token 61 == 180
# the engines may burn some of it in the second before the save
expect simvar "FUEL TANK LEFT AUX QUANTITY" == 500 1 gallon
frames 18
