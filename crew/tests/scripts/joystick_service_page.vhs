# The joystick service page: ToggleJoyServ opens its window; without a controller every channel
# reads "none" and the status shows that no joy.cfg was read; the channel selector wraps from
# 15 to 1 and from 1 to 15; the save button does nothing under its cover.
frames 2
click ToggleJoyServ 10 10
frames 1
expect window 13550 open
expect element JoyService #2 == "CHANNEL  1 ELEVATOR"
expect element JoyService #3 == "JOY -1 none"
expect element JoyService #16 == "STATUS 0"
click JoyService 450 25
expect element JoyService #2 == "CHANNEL  2 AILERONS"
click JoyService 20 25
click JoyService 20 25
expect element JoyService #2 == "CHANNEL 15 NOSE WHEEL HANDLE"
click JoyService 450 25
expect element JoyService #2 == "CHANNEL  1 ELEVATOR"
# The command selector: right click steps by ten, wrapping to 63.
click JoyService 20 295 right
expect element JoyService #12 == "KEY 63 AP PITCH DOWN"
click JoyService 450 295
expect element JoyService #12 == "KEY  1 STAB UP"
# The save button saves only with its cover open (right click): the status becomes 36.
click JoyService 330 415
frames 1
expect element JoyService #16 == "STATUS 0"
expect element JoyService #17 == 200
click JoyService 330 415 right
expect element JoyService #17 == 0
click JoyService 330 415
frames 1
expect element JoyService #16 == "STATUS 36"
expect file Gauges/Config/joy.cfg contains KeyButton_63=0.
click ToggleJoyServ 10 10
frames 1
expect window 13550 closed
