# The control-position indicator IN_3_V shows a control only while its joystick channel is
# valid; the IP-33 lever pointer follows joystick channel 4 (THROTTLE 1). Channels are bound on
# the service page JoyService: the upper arrow area steps the channel, the one below it the
# controller.
set token 784 -0.02                   # ailerons 1.146 degrees
set token 786 -0.331613               # rudder 19 degrees: 16383 host units
frames 3
expect element IN_3_V #4 == 0         # the aileron channel is not valid
expect element IN_3_V #3 == 0

click ToggleJoyServ 10 10
frames 1
# Channel 2 AILERONS from controller 0: the needle at 853.4 / -1.6383 / 25 x 0.3.
click JoyService 450 25
click JoyService 450 55
expect element JoyService #2 == "CHANNEL  2 AILERONS"
joystick 1 axis 0 -16384
frames 3
expect element IN_3_V #4 == -6.25 0.01
expect element IN_3_V #3 == 0         # the rudder channel still not valid

# Channel 3 RUDDER: 16383 / 1.6383 / 25 = 400, held to 100.
click JoyService 450 25
click JoyService 450 55
expect element JoyService #2 == "CHANNEL  3 RUDDER"
frames 3
expect element IN_3_V #3 == 100

# Channel 4 THROTTLE 1: output 8191 puts the pointer at (16383 - 8191) / 32767.
click JoyService 450 25
click JoyService 450 55
expect element JoyService #2 == "CHANNEL  4 THROTTLE 1"
frames 3
expect namedvar ip33_12_ind == 28.25 0.01
open window 13625
joystick 1 axis 0 32767
frames 3
expect namedvar ip33_12_ind == 113 0.01          # the lever fully forward
expect element IP_33_12 #2 == 374 0.01

