# The turn indicators, gear lamps, flap, control-surface and brake-pressure indicators seen on
# the panel, fed through the host's tokens.
frames 2

# The ball at token 100 is held at 80; the turn at token 1000 is 35 degrees with the left
# breaker and 27 V main, published as 700; the co-pilot's needle past its left stop at -125.
set token 69 100
set token 70 1000
frames 2
expect namedvar eup_skol_x == 80
expect namedvar eup_skol_z == 12.1212 0.0001
expect namedvar eup_r_str == 700
expect element EUP_L #3 == -55
expect element EUP_L #2 == 40
expect element EUP_P #3 == -55
set token 70 -1000
frames 2
expect element EUP_P #3 == -125
expect namedvar eup_r_str == -700
open window 12000
click AZS_EUP_Left 5 5
click AZS_EUP_Right 5 5
frames 2
expect namedvar eup_r_str == 0
expect element EUP_L #3 == -90
expect element EUP_P #3 == -90
expect namedvar eup_skol_x == 80           # the ball needs no power

# Gear lamps (#2..#9: nose, left, centre, right; green then red). Down and locked: four green.
for N LAMP in 2 0  3 -1  4 0  5 -1  6 0  7 -1  8 0  9 -1
    expect element Gear_Ind #$N == $LAMP
end
# The nose locked and the right leg moving: its red lamp stays dark; the nose moving: red lamps.
set token 334 8000
frames 2
expect element Gear_Ind #8 == -1
expect element Gear_Ind #9 == -1
set token 332 8000
frames 2
expect element Gear_Ind #3 == 0
expect element Gear_Ind #9 == 0
expect element Gear_Ind #5 == 0               # red on every leg until the nose locks
# Without 27 V all dark, also in the lamp test.
set token 332 16384
set token 334 16384
open window 12600
click AZS_Test_1 5 5
click AZS_Test_4 5 5
frames 2
click TabloVolmar_2 10 70 left
frames 2
for N in 2 3 4 5 6 7 8 9
    expect element Gear_Ind #$N == -1
end
click AZS_Test_4 5 5
frames 30
click TabloVolmar_2 10 70 left
frames 2
for N in 2 3 4 5 6 7 8 9
    expect element Gear_Ind #$N == 0        # the lamp test on 27 V backup
end
click AZS_Test_1 5 5
frames 30

# Flaps fully out: 149.9995 with 115 V and the indicator's breaker, else 150; the rudder
# pointer of RulInd at its rest value 41 until powered. The autopilot start closed the breaker:
# opened first.
set token 329 16383
open window 11100
click AZS36_UkazatZakr 5 5
frames 2
expect element FlapsInd #2 == 150
expect element RulInd #2 == 41
click AZS36_UkazatZakr 5 5
frames 2
expect element FlapsInd #2 == 149.9995 0.0001
expect namedvar rul_ind_pit_on == 1
set token 786 -0.25                            # 14.3 degrees of rudder
frames 2
expect element RulInd #2 == -19.1 0.05

# Brake pressure 12 is held at 10.5 on the main gauges: 150 + 24 x 10.5 = 402.
set token 321 42000
set token 320 42000
seconds 3
expect element BrakeMan_L #2 == 402 0.01
expect element BrakeMan_P #2 == 402 0.01
