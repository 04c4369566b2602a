# A game controller bound on the service page: the aileron channel from axis X sends the
# aileron event every frame; FLAPS UP on button 0 sends its event once per press; REVERS on
# the right of hat 1 (code 202) every frame while it is pushed; a controller unplugged and
# plugged in again is read again. Saved, joy.cfg holds the bindings.
frames 2
click ToggleJoyServ 10 10
frames 1
# Channel 2 AILERONS from controller 0, axis 0 (X).
click JoyService 450 25
click JoyService 450 55
expect element JoyService #3 == "JOY 0 Virtual Flight Stick"
joystick 1 axis 0 -16384
frames 1
expect element JoyService #4 == "AXIS 0 X  -8191"
clear events
frames 2
expect event 65695 8191
expect no-event 65696
# Command 22 FLAPS UP on button 0: one event per press.
click JoyService 450 295 right
click JoyService 450 295 right
click JoyService 450 295
expect element JoyService #12 == "KEY 22 FLAPS UP"
click JoyService 450 325
clear events
joystick 1 button 0 1
frames 3
expect event 65759 0
expect element JoyService #14 == "BUTTON 0 Button 1 ON"
joystick 1 button 0 0
frames 1
joystick 1 button 0 1
frames 1
# Command 19 REVERS on hat 1 pushed right: code 202 after the 32 buttons.
click JoyService 20 295
click JoyService 20 295
click JoyService 20 295
expect element JoyService #12 == "KEY 19 REVERS"
click JoyService 450 325
for I in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34
    click JoyService 450 355
end
expect element JoyService #14 == "BUTTON 202 Hat 1 dir 2 --"
clear events
joystick 1 hat 0 right
frames 2
expect event 65966 0
expect event 65981 0
clear events
joystick 1 hat 0 up
frames 2
expect no-event 65966
# Unplugged, nothing is held; plugged in again, it is read again.
joystick 1 unplug
frames 2
joystick 1 plug
joystick 1 hat 0 right
frames 2
expect event 65966 0
# The save button under its cover writes joy.cfg.
click JoyService 330 415 right
click JoyService 330 415
frames 1
expect element JoyService #16 == "STATUS 36"
expect file Gauges/Config/joy.cfg contains KeyButton_19=202.
expect file Gauges/Config/joy.cfg contains JoyKanal_2=0.
