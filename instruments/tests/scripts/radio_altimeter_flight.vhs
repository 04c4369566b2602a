# Radio altimeter 1 low over flat ground: level at about 160 m it reads the world's height above
# ground through the pitch, less its 3.4 m antenna offset; with the decision height set to 150 m,
# a descent lights its lamp and latches the alert on the central annunciator, which a climb back
# above 152 m clears (the approach script checks the way down to the runway).
scenario low_level_flat.scn
# The set warms up for 1000 frames after the quick start switches it on.
seconds 62
expect token 614 == 159.6 0.5
expect token 77 == -3.05 0.05
expect namedvar rv_a031_num1_str == 156.48 0.5
expect namedvar rv_a031_num1_blenk == 0
for N in 1 2 3 4 5
    click RV_5M_1 240 260 left
end
frames 1
expect namedvar rv_a031_num1_ind == 150
expect namedvar rv_a031_num1_lamp == 0
expect element TabloVolmar_1 260 0 == 0

# Nose down for three seconds, then the descent goes on through the decision height.
event 65762 4200
seconds 3
event 65762 0
seconds 9
expect token 614 < 140
expect token 614 > 60
expect namedvar rv_a031_num1_lamp == 1
# The alert blinks with the annunciators' phase B: lit for host ticks 1..5 of every ten.
frames 10
expect token 1 == 1343
expect element TabloVolmar_1 260 0 == -1
frames 5
expect element TabloVolmar_1 260 0 == 0

# Climb away: above the decision height + 2 m the alert and the lamp go out.
event 65762 -8750
seconds 2
event 65762 0
seconds 8
expect token 614 > 160
expect namedvar rv_a031_num1_lamp == 0
frames 5
expect token 1 == 1533
expect element TabloVolmar_1 260 0 == 0
