# An approach to Sheremetyevo 24L flown by the simulator autopilot's panel events as a crew
# would send them: heading hold on the localiser course (the bug alternates 235 and 234, the
# course of 244.0 true less the variation of 9.4), the selected altitude stepped down the
# 3 degree path every 5 s for a ground speed of 78.5 m/s, 16 s ahead (the autopilot's lag),
# the levers back to 18 %. The receiver shows the localiser and glide path centred within
# a tenth and a quarter of full scale, the DME falls to the threshold and the outer,
# middle and inner markers come in order. (The deviations against the geometry itself are
# checked in the world's ILS test; the marker frames and DME figures here are those of a run
# of these same inputs, which the deterministic world repeats exactly: written by
# tools/make_ils_approach_script.py.)
scenario ../../world/data/approach_uuee_24l.scn
event HEADING_BUG_SET 235
event AP_HDG_HOLD
event AP_ALT_VAR_SET_METRIC 1040
event AP_ALT_HOLD
event AP_MASTER
event AP_ALT_VAR_SET_METRIC 870
event 65820 2949
event 65821 2949
event 65822 2949
event 65823 2949
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 849
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 828
event HEADING_BUG_SET 234
frames 90
event AP_ALT_VAR_SET_METRIC 808
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 787
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 767
event HEADING_BUG_SET 234
frames 90
event AP_ALT_VAR_SET_METRIC 746
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
frames 87
event AP_ALT_VAR_SET_METRIC 726
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 6.355             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 705
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 6.119             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 684
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 5.882             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 664
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 5.646             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 643
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 5.412             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 623
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 5.180             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 602
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 4.950             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 582
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 4.724             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 561
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 4.500             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 540
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 4.278             # DME decreasing
frames 9
expect token 354 == 1             # outer marker
frames 78
event AP_ALT_VAR_SET_METRIC 520
event HEADING_BUG_SET 234
frames 3
expect token 354 == 0
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 4.059             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 499
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 3.842             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 479
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 3.627             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 458
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 3.413             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 438
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 3.201             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 417
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 2.991             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 396
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 2.782             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 376
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 2.574             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 355
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 2.367             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 335
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 2.161             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 314
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 1.956             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 294
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 1.752             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 273
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 1.549             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 252
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 1.347             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 232
event HEADING_BUG_SET 235
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 1.145             # DME decreasing
frames 87
event AP_ALT_VAR_SET_METRIC 211
event HEADING_BUG_SET 234
frames 3
expect token 42 == 3               # TO, localiser
expect token 44 == 1               # glide slope received
expect token 40 == 0 10            # on the localiser
expect token 41 == 0 30            # on the glide path
expect token 31 < 0.944             # DME decreasing
frames 15
expect token 354 == 2             # middle marker
frames 21
expect token 354 == 0
frames 51
event AP_ALT_VAR_SET_METRIC 207
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 207
event HEADING_BUG_SET 235
frames 21
expect token 354 == 3             # inner marker
frames 15
expect token 354 == 0
expect token 31 < 0.35             # at the threshold
