# The lamp test ends on the same frame on every panel, whether the panel is served before the
# test button's panel TabloVolmar_2 (TabloVolmar_1), after it (TabloVolmar_RV) or computed by the
# tick (TabloVolmar_Centr, in the window the test opens): lit for 17 frames after the click,
# out on the 18th. A lit lamp hides its cover (-1), a dark one shows it (0).
set token 753 27
set token 759 27
frames 2
expect element TabloVolmar_1 560 60 == 0
click TabloVolmar_2 10 70 left
frames 1
expect window 12300 open
frames 16
expect element TabloVolmar_1 560 60 == -1
expect element TabloVolmar_2 300 60 == -1
expect element TabloVolmar_RV 200 0 == -1
expect element TabloVolmar_Centr 400 120 == -1
frames 1
expect element TabloVolmar_1 560 60 == 0
expect element TabloVolmar_2 300 60 == 0
expect element TabloVolmar_RV 200 0 == 0
expect element TabloVolmar_Centr 400 120 == 0
