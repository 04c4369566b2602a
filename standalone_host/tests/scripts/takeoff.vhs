# A take-off in the flight model from Sheremetyevo 24L: the stabilizer set for take-off (as the
# flight Sheremetyevo - Pulkovo sets it), parking brake off, full thrust, rotation
# past 150 kt of indicated airspeed, lift-off and climb.
scenario ../../world/data/takeoff_uuee.scn
seconds 2
expect token 60 == 1                # on the ground, sitting on the gear
expect token 614 < 6
event 65706 2750                    # the stabilizer set for take-off
set simvar "BRAKE PARKING POSITION" 0
event 65820 16383
event 65821 16383
event 65822 16383
event 65823 16383
seconds 35
expect token 60 == 1                # still rolling
expect token 61 > 150               # indicated airspeed past 150 kt
event 65762 -5000                   # rotate
seconds 6
event 65762 -3500
seconds 10
expect token 60 == 0                # airborne
expect token 614 > 30               # climbing away from the runway
expect token 65 > 0
