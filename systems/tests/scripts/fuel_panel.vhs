# The fuel panel FuelPult worked from the outside: boost pumps and their pressure lamps, the
# cross-feed valves with their travel and the engine feed they give, the covered centre pump,
# the centre tank's transfer and the lamp test.
open window 11500
seconds 3

# Elements: #2-#4 centre pump switches, #5 pump 3's cover, #6-#8 their running lamps, #9 the
# centre-fuel lamp; per boost pump (from #16, four elements each) its switch, pressure lamp,
# transfer lamp and transfer command; #48-#50 cross-feed switches, #51-#53 their lamps;
# #54-#60 the lamps of the lamp test only.
# Every boost pump runs at start: its pressure lamp dark; switched off, the lamp lights, and with
# both pumps of a group off its transfer pumps lose their command and their lamps light.
for X SWITCH PRESSURE TRANSFER COMMAND in
    162 16 17 18 19
    212 20 21 22 23
    282 24 25 26 27
    332 28 29 30 31
    622 32 33 34 35
    672 36 37 38 39
    742 40 41 42 43
    792 44 45 46 47
do
    expect element FuelPult #$SWITCH == 2
    expect element FuelPult #$PRESSURE == -1
    click FuelPult $X 270
    frames 2
    expect element FuelPult #$SWITCH == 0
    expect element FuelPult #$PRESSURE == 0
    expect element FuelPult #$TRANSFER == -1     # its neighbour still commands the group
    click FuelPult $X 270
    frames 2
    expect element FuelPult #$SWITCH == 2
    expect element FuelPult #$PRESSURE == -1
end
click FuelPult 162 270
click FuelPult 212 270
frames 3
expect element FuelPult #18 == 0
expect element FuelPult #19 == -1
expect element FuelPult #14 == -1                # external tank 1's pumps lose their command
click FuelPult 162 270
click FuelPult 212 270
frames 3
expect element FuelPult #19 == 0

# Cross-feed valve 1: the valve takes 36 frames to open; then engine 2 alternates between the
# left tip (12) and the left aux tank (4) every 2 s, and engine 1 between 4 and 12.
click FuelPult 257 400
frames 30
expect element FuelPult #48 == 2
expect element FuelPult #51 == -1
frames 8
expect element FuelPult #51 == 0
clear events
seconds 5
expect event 66523 12
expect event 66523 4
expect event 65962 4
expect event 65962 12
expect event 66568 5
click FuelPult 257 400
seconds 3
expect element FuelPult #51 == -1
clear events
seconds 5
expect event 66523 4

# A cross-feed switch flipped back within 36 frames never opens its valve.
for X LAMP in 476 52 697 53
    click FuelPult $X 400
    frames 20
    click FuelPult $X 400
    frames 40
    expect element FuelPult #$LAMP == -1
end

# Centre pump 3 under its cover: the switch does not move while the cover is closed; opened
# with a right click it does; closing the cover switches the pump off.
expect element FuelPult #5 == 1
click FuelPult 510 130
expect element FuelPult #4 == 0
click FuelPult 510 130 right
expect element FuelPult #5 == 0
click FuelPult 510 130
frames 2
expect element FuelPult #4 == 2
click FuelPult 510 130 right
frames 2
expect element FuelPult #5 == 1
expect element FuelPult #4 == 0

# Fuel in the centre tank: pump 1 runs and lights its lamp, and the centre tank empties into the
# four group tanks at 3000 kg/h each; switched off with the gear down, the centre-fuel lamp
# stays dark (it is for the gear up).
set simvar "FUEL TANK CENTER QUANTITY" 1000 gallon
frames 3
expect element FuelPult #6 == 0
expect element FuelPult #9 == -1
seconds 60
expect simvar "FUEL TANK CENTER QUANTITY" < 1000 gallon
expect simvar "FUEL TANK CENTER QUANTITY" > 850 gallon
click FuelPult 410 130
frames 3
expect element FuelPult #6 == -1
expect element FuelPult #9 == -1

# The lamp test lights every lamp of the panel for 36 frames.
click FuelPult 970 280
frames 1
for N in 6 7 8 9 10 13 17 18 51 53 54 60
    expect element FuelPult #$N == 0
end
frames 40
expect element FuelPult #54 == -1
expect element FuelPult #10 == -1

# A fuel change on the load panel restarts the service tanks from the group tanks: 3450 kg from
# a tank above 3650 kg, else the tank's mass less 200, shown by the check display DigTest_2
# (#5: service tank 1).
open window 11600
open window 12600
frames 2
expect element DigTest_2 #5 >= 3440                 # topped up near 3450 by its pumps
expect element DigTest_2 #5 <= 3461                 # and the centre tank's gate
set simvar "FUEL TANK LEFT TIP QUANTITY" 661.4 gallon     # 2010 kg
set simvar "FUEL TANK RIGHT TIP QUANTITY" 661.4 gallon
frames 2
click Load_Panel 136 228 left                             # 10 kg less: 2000 kg each
frames 6
expect element DigTest_2 #5 == 1800 1
click Load_Panel 230 228 right
frames 6
expect element DigTest_2 #5 == 2000 1
