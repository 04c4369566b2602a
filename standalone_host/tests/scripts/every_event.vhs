# Every key event the gauge modules send, once, with a value of the kind each carries: the
# world acts on each (the run's line of events not acted on stays empty, which the script
# tests check) and the ones with a visible result show it.
scenario ../../world/data/demo_cruise.scn
frames 2
event 65588                 # both brakes
event 65720                 # left brake
event 65721                 # right brake
event 66387 -16384          # left brake axis, released
event 66388 -16384          # right brake axis, released
event 65695 0               # aileron axis
event 65696 0               # rudder axis
event 65706 0               # stabilizer trim
event 66420 16384           # throttle axes of the four engines (full)
event 66423 16384
event 66426 16384
event 66429 16384
event 65966                 # reverse steps (taken back by the throttles below)
event 65971
event 65976
event 65981
event 65734                 # view directions: forward ... forward-left
event 65856
event 65672
event 65857
event 65735
event 65855
event 65671
event 65854
event 65758                 # flaps one step down, then up
event 65759
event 66080                 # gear down, then up
event 66079
event 66094                 # the autothrottle-off pair
event 66097
event 65636                 # COM 1 steps
event 65637
event 65638
event 65639
event 66436                 # COM 2 steps
event 66437
event 66438
event 66440
event 66064                 # automatic landing: touchdown, stop (logged)
event 66065
event 65762 0               # elevator axis
event 65820 12000           # autothrottle levers
event 65821 12000
event 65822 12000
event 65823 12000
event 65708 0x1130          # NAV 1 at 111.30 MHz, NAV 2 at 110.50 MHz
event 65709 0x1050
event 65716 45              # NAV courses
event 65717 270
event 65750                 # panel lights
event 65786 0               # spoilers retracted
event 65832                 # identification audio off, then on
event 65833
event 65834
event 65835
event 65836
event 65837
event 65838
event 65839
event 65840
event 65841
event 66463                 # COM audio selection
event 66464
event 66466
event 66479 0x03505000      # ADF 1 at 350.5 kHz
event 66556 0x16995000      # ADF 2 at 1699.5 kHz
event 66557                 # ADF 2 identification off, on
event 66558
event 65858                 # pitot heat
event 66142                 # host panel command
event 66371                 # intercom button: marker audio
event 66494                 # throttle-quadrant lever areas
event 66495
event 66496
event 66497
event 65962 1               # fuel selectors: all tanks
event 66523 1
event 66568 1
event 66576 1
event 66040 16208           # altimeter setting 1013 hPa
event 66059                 # landing lights on, off; beacon, taxi, navigation lights; battery twice
event 66060
event 66239
event 66240
event 66379
event 66241
event 66241
event 66415                 # view return
event 66478 1               # the host's sound on
event 66507 12300           # panel windows (the host's own)
event 66508 12300
event 66506 12300
event 66506 12300
event 66818 0               # nose-wheel steering
event 66042 123             # the simulator autopilot's heading bug
frames 2
expect token 24 == 0x1130
expect token 27 == 0x1050
expect token 39 == 45
# The ADF panels tune their receivers back to the selected presets in the next frame (1414.5
# and 833.5 kHz at load), through the same two events.
expect event 66479 0x14145000
expect event 66556 0x08335000
expect simvar "ADF ACTIVE FREQUENCY" 1 == 0x0414
expect simvar "ADF EXT FREQUENCY" 1 == 0x0105
expect simvar "ADF ACTIVE FREQUENCY" 2 == 0x0833
expect simvar "ADF EXT FREQUENCY" 2 == 0x0005
expect token 75 == 1013 0.1
expect simvar "AUTOPILOT HEADING LOCK DIR" == 123 0 degrees
expect token 558 == 0.7325 0.0001   # the last lever command wins: 12000 / 16383
expect simvar "FLAPS HANDLE INDEX" == 0 0 number
