# The central verticals start tumbled by their seeded errors (up to 53 degrees) and erect at
# 0.0023 degrees per advancing frame, so in about 25 minutes of cruise they agree again; while
# the simulation is paused they do not move. Seen through the comparator: after BKK_Test at 0
# has cleared its memory, a control vertical that still disagrees is flagged again at once, and
# then the left vertical switched off leaves one good vertical and darkens the bank-limit lamp
# (TabloVolmar_2 #14, shown to the module in a 35 degree right bank).
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12000
open window 13400
click BKK_Test 10 80 right
seconds 2

# Half an hour paused: nothing erects, the control vertical is flagged again after the reset.
pause on
seconds 1800
pause off
click BKK_Test 10 80
frames 2
click BKK_Test 10 80 release
frames 2
set token 79 -35
click AZS_CGV_Left 10 10
frames 2
expect element TabloVolmar_2 #14 == 0
click AZS_CGV_Left 10 10
release token 79

# Half an hour of cruise: the three have erected and agree; after the reset nothing is flagged,
# and with the left vertical off the right and control ones keep the lamp working.
seconds 1800
click BKK_Test 10 80
frames 2
click BKK_Test 10 80 release
frames 2
set token 79 -35
click AZS_CGV_Left 10 10
frames 2
expect element TabloVolmar_2 #14 == -1
