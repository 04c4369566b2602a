# The end of the route: with waypoints 1 and 2 typed and 3 to 9 not entered, the unit does not
# change onto waypoint 3 near waypoint 2; it stays on the leg 1 -> 2 and flies over waypoint 2
# as the route's end, steering along the leg.
#
# Keypad of Kirsa_UVI (centres): 2 264 211, 3 322 211, 4 206 269, 5 264 269, 6 322 269,
# 7 206 330, ENTER 206 392, 0 264 392. Parameter selector +1 at 130 450, -1 at 100 450;
# waypoint selector +1 at 60 260. Mode switch +1 at Kirsa_PUR 320 60.

set token 753 27
# 55°45.0' N, 37°30.0' E; true heading 0, magnetic 2; standing.
set token 71 6195528.472
set token 72 29320310074026.67
set token 86 0
set token 81 2
set token 554 0
set token 555 0
frames 2

# Alignment with the start position 55°45.0' N 37°30.0' E, shortened by the service button.
click Kirsa_PUR 320 60 left
frames 1
click Kirsa_PUR 320 60 left
frames 185
click Kirsa_UVI 130 450 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 300 140 left
frames 560

# Position 4: waypoint 1 at 55°45.0' N 37°30.0' E, waypoint 2 at 55°55.0' N 37°30.0' E.
click Kirsa_UVI 130 450 left
click Kirsa_UVI 130 450 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 60 260 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 206 392 left
frames 1
expect element Kirsa_UVI 138 38 == "  55*55,0'"
expect element Kirsa_UVI 138 107 == " 037*30,0'"

# Navigation on the leg 1 -> 2, north at 600 km/h (546.8 ft/s): 18.5 km to waypoint 2 take
# 111 s; after 133 s the unit is 3.7 km past it, still on the leg 1 -> 2 and on its track.
click Kirsa_PUR 320 60 left
frames 1
expect published Kirsa_N2_GOT == 1
expect element Kirsa_UVI 49 107 == "1"
expect element Kirsa_UVI 91 107 == "2"
set token 554 546.807
frames 2400
expect published Kirsa_N2_GOT == 1
expect element Kirsa_UVI 49 107 == "1"
expect element Kirsa_UVI 91 107 == "2"
expect published Kirsa_N2_PU_DELTA > -0.5
expect published Kirsa_N2_PU_DELTA < 0.5
expect published Kirsa_N2_LBU > -50
expect published Kirsa_N2_LBU < 50

# The steering output holds about the magnetic heading, 2 + 0.02 - (7.5 × 60 - 0.2 × 100) ×
# 0.001 = 1.6, sent as 1, instead of turning toward the unset waypoint.
clear events
click Kirsa_def_AP_Key 10 30 left
frames 1
expect event 66042 1
