# End to end with the inertial unit: it is aligned on the ground at Sheremetyevo 24L and
# navigates a leg 60 km out along the runway's course, as the demonstration does; the source
# selector set on the second unit and NV-PB selected, the situation indicator's desired-track
# drums show the unit's desired track (heading + drift − track error) through the take-off and
# climb-out; on the first unit, whose module is not loaded, the steering is not valid.
#
# Keypad of Kirsa_UVI (centres): 1 206 211, 2 264 211, 3 322 211, 4 206 269, 5 264 269,
# 6 322 269, 7 206 330, 8 264 330, 9 322 330, ENTER 206 392, 0 264 392.
scenario ../../../standalone_host/world/data/takeoff_uuee.scn
frames 18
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

click Kirsa_UVI 300 140 left
frames 560
click Kirsa_UVI 130 450 left
frames 1
expect element Kirsa_UVI 138 107 == "        00"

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

click Kirsa_PUR 320 60 left
frames 1
expect published Kirsa_N2_GOT == 1

# Selector to the lower position (the second unit) and NV-PB on the autopilot's selector.
click tumbler_I1_NV_I2 10 50
set namedvar sau_pult_nav_key 1
frames 3
expect element tumbler_I1_NV_I2 #1 == 0
expect namedvar pnp_l_zpu_cyfr_3 == 200
expect namedvar pnp_l_zpu_cyfr_2 == 400
expect namedvar pnp_l_zpu_cyfr_1 >= 300
expect namedvar pnp_l_zpu_cyfr_1 < 600
event 65706 2750                    # the stabilizer set for take-off
set simvar "BRAKE PARKING POSITION" 0
event 65820 16383
event 65821 16383
event 65822 16383
event 65823 16383
seconds 35
event 65762 -5000
seconds 6
event 65762 -3500
seconds 20
event 65762 -2000
seconds 60
expect token 60 == 0
# A turn to the left, wings level again about 15 degrees off the leg (bank token 79, left positive).
event 65695 3000
seconds 20 until token 79 > 10
event 65695 0
seconds 90 until token 86 < 232
event 65695 -3000
seconds 20 until token 79 < 1
event 65695 0
seconds 5

# After the climb-out, its heading 15 degrees off the leg, the desired track shown is still the
# leg's, 243..246 degrees (hundreds drum 2, tens drum 4, units drum 3..5).
print token 86
print published Kirsa_N2_PU_DELTA
expect namedvar pnp_l_zpu_cyfr_3 >= 200
expect namedvar pnp_l_zpu_cyfr_3 < 300
expect namedvar pnp_l_zpu_cyfr_2 >= 400
expect namedvar pnp_l_zpu_cyfr_2 < 500
expect namedvar pnp_l_zpu_cyfr_1 >= 300
expect namedvar pnp_l_zpu_cyfr_1 < 600
expect token 86 < 235

# The first unit is absent: no valid steering, the drums go back to the receiver's course.
click tumbler_I1_NV_I2 10 10
frames 3
expect element tumbler_I1_NV_I2 #1 == 2
expect namedvar pnp_l_zpu_cyfr_3 == 0
expect namedvar pnp_l_zpu_cyfr_2 == 0
