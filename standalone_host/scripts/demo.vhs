# The short take-off with the inertial unit (the test script.demo; ./volmar demo flies the whole
# flight to Pulkovo instead). The aircraft stands at the threshold of runway 24L
# at Sheremetyevo with its engines running; the crew aligns the inertial unit on the ground by
# typing the start position on its keypad, enters a leg along the runway's course, takes off and
# climbs out while the unit navigates. The track log and its plot are written at the end.
#
# Keypad of Kirsa_UVI (centres): 1 206 211, 2 264 211, 3 322 211, 4 206 269, 5 264 269,
# 6 322 269, 7 206 330, 8 264 330, 9 322 330, ENTER 206 392, 0 264 392. Key 2 before a latitude
# is north, key 6 before a longitude east.
scenario ../world/data/takeoff_uuee.scn

print "the modules are started on the ground at Sheremetyevo 24L"
frames 18
print windows
print "main bus and battery voltage, on ground, true heading:"
print token 753
print token 759
print token 60
print token 86
print "the main module's vertical-speed output and spoiler lever:"
print namedvar vr75_str
print namedvar spoil_tr_pos

print "inertial unit: mode switch to 2, warm-up, then the start position 55°58.5' N 037°26.6' E"
click Kirsa_PUR 320 60 left
frames 1
click Kirsa_PUR 320 60 left
frames 185
click Kirsa_UVI 130 450 left
click Kirsa_UVI 130 450 left
frames 1
click Kirsa_UVI 100 450 left
# 2 5 5 5 8 5: N 55°58.5'
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 330 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 206 392 left
# 6 0 3 7 2 6 6: E 037°26.6'
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 206 392 left
frames 1
print element Kirsa_UVI 138 38
print element Kirsa_UVI 138 107

print "quick alignment with the service button"
click Kirsa_UVI 300 140 left
frames 560
click Kirsa_UVI 130 450 left
frames 1
expect element Kirsa_UVI 138 107 == "        00"

print "waypoint 1 at the threshold, waypoint 2 60 km out on the runway course (55°44.4' N 036°34.7' E)"
click Kirsa_UVI 130 450 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 330 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 206 392 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 264 211 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 206 392 left
frames 1
print element Kirsa_UVI 138 38
print element Kirsa_UVI 138 107
click Kirsa_UVI 60 260 left
# 2 5 5 4 4 4: N 55°44.4'
click Kirsa_UVI 264 211 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 264 269 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 206 392 left
# 6 0 3 6 3 4 7: E 036°34.7'
click Kirsa_UVI 322 269 left
click Kirsa_UVI 264 392 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 322 269 left
click Kirsa_UVI 322 211 left
click Kirsa_UVI 206 269 left
click Kirsa_UVI 206 330 left
click Kirsa_UVI 206 392 left
frames 1
print element Kirsa_UVI 138 38
print element Kirsa_UVI 138 107

print "mode 3: the unit navigates the leg"
click Kirsa_PUR 320 60 left
frames 1
expect published Kirsa_N2_GOT == 1

print "take-off: parking brake off, full thrust, rotation past 150 kt"
set simvar "BRAKE PARKING POSITION" 0
event 65820 16383
event 65821 16383
event 65822 16383
event 65823 16383
seconds 35
print token 61
event 65762 -5000
seconds 6
event 65762 -3500
seconds 20
event 65762 -2000
seconds 60
expect token 60 == 0

print "after the climb-out: indicated airspeed (kt), altitude (m), true heading, vertical speed (m/s x 256)"
print token 61
print token 73
print token 86
print token 65
print namedvar vr75_str
print "the inertial unit: navigating, cross-track deviation (m), its rate, track error, hold, hook"
print published Kirsa_N2_GOT
print published Kirsa_N2_LBU
print published Kirsa_N2_LBU_DIF
print published Kirsa_N2_PU_DELTA
print published Kirsa_N2_OST_IND
print published Kirsa_N2_HOOK
print element Kirsa_UVI 138 38
print element Kirsa_UVI 138 107
