# The module's own state saved beside a flight and brought back when the flight is loaded: the
# host reloads the aircraft with the flight, the module asks on its 125th frame which flight is
# loaded, reads the three companion files and restores its state in stages.
seconds 8
open window 11500
# the spoiler lever at 40 %, the UVO altimeter set 2.7 mb lower, a boost pump of group 1 switched
# off (it starts on)
set namedvar spoil_tr_pos 40
for N in 1 2 3 4
    click UVO 250 250
end
click FuelPult 170 270
frames 2
expect element FuelPult #16 == 0
expect tooltip UVO 240 240 "1010.3 MB    29.84 IN HG"
save flight Leg2
# the notification reaches the module with the next frame
frames 2
expect file Flights/Leg2.FLT.std lines >= 0
expect file Flights/Leg2.FLT.sti lines >= 0
expect file Flights/Leg2.FLT.pzm lines >= 0

# changed after the save
set namedvar spoil_tr_pos 0
click UVO 270 250
click UVO 270 250
click FuelPult 170 270
frames 2
expect namedvar spoil_tr_pos == 0
expect tooltip UVO 240 240 "1011.7 MB    29.88 IN HG"
expect element FuelPult #16 != 0

load flight Leg2
clear events
# the modules start again: nothing is restored before the question on frame 125
frames 124
expect tooltip UVO 240 240 "1013.0 MB    29.92 IN HG"
expect no-event 66040
expect element FuelPult #16 == 2
frames 2
expect tooltip UVO 240 240 "1010.3 MB    29.84 IN HG"
expect event 66040 16169
expect namedvar spoil_tr_pos == 40
expect element FuelPult #16 == 0
expect no-event 66415
# the final restore, 18 frames after the load: the view returns and the spoilers are sent again
frames 18
expect event 66415 0
expect event 65786 4014
frames 36
expect namedvar spoil_tr_pos == 40
expect tooltip UVO 240 240 "1010.3 MB    29.84 IN HG"
