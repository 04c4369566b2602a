# The radio altimeters on the ILS approach to Sheremetyevo 24L, flown by the simulator
# autopilot's panel events (the inputs of standalone_host/tests/scripts/ils_approach.vhs, which
# checks the receiver on them). Set 1 warms up for 1000 frames after the quick start switches
# it on, then reads the world's height above the runway through the pitch, less its 3.4 m
# antenna offset (taken on the ground only): agl / cos(pitch) - 3.443; set 2 (its gauge RV_5M_2
# on screen) shows the same on its needle. With the decision height at 200 m the lamp comes on
# and the alert latches on the central annunciator at the crossing, and stays latched down to the
# threshold (it clears below 18 m). The annunciator blinks with phase B: lit in host ticks 1..5
# of every ten, so the checks fall on ticks ending in 3. The figures are those of one run of
# these inputs, which the deterministic world repeats exactly.
scenario ../../../standalone_host/world/data/approach_uuee_24l.scn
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
frames 87
event AP_ALT_VAR_SET_METRIC 726
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 705
event HEADING_BUG_SET 234
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 684
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 664
event HEADING_BUG_SET 235
frames 3
expect token 1 == 903
expect token 614 == 522.32 0.05
expect namedvar rv_a031_num1_str == 850.00 0.05
expect element RV_5M_2 #3 == 150.00 0.05
expect namedvar rv_a031_num1_blenk == 1
expect namedvar rv_a031_num1_lamp == 0
expect element TabloVolmar_1 260 0 == 0
frames 87
event AP_ALT_VAR_SET_METRIC 643
event HEADING_BUG_SET 234
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 623
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 602
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 582
event HEADING_BUG_SET 234
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 561
event HEADING_BUG_SET 235
frames 3
expect token 1 == 1353
expect token 614 == 418.65 0.05
expect namedvar rv_a031_num1_str == 415.22 0.05
expect element RV_5M_2 #3 == -3.45 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 0
expect element TabloVolmar_1 260 0 == 0
frames 87
event AP_ALT_VAR_SET_METRIC 540
event HEADING_BUG_SET 235
frames 3
frames 12
frames 75
event AP_ALT_VAR_SET_METRIC 520
event HEADING_BUG_SET 234
frames 3
frames 3
frames 84
event AP_ALT_VAR_SET_METRIC 499
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 479
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 458
event HEADING_BUG_SET 234
frames 3
expect token 1 == 1803
expect token 614 == 318.79 0.05
expect namedvar rv_a031_num1_str == 315.36 0.05
expect element RV_5M_2 #3 == -38.70 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 0
expect element TabloVolmar_1 260 0 == 0
frames 87
event AP_ALT_VAR_SET_METRIC 438
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 417
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 396
event HEADING_BUG_SET 234
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 376
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 355
event HEADING_BUG_SET 235
frames 3
expect token 1 == 2253
expect token 614 == 217.20 0.05
expect namedvar rv_a031_num1_str == 213.78 0.05
expect element RV_5M_2 #3 == -74.55 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 0
expect element TabloVolmar_1 260 0 == 0
frames 87
event AP_ALT_VAR_SET_METRIC 335
event HEADING_BUG_SET 234
frames 3
expect token 1 == 2343
expect token 614 == 196.85 0.05
expect namedvar rv_a031_num1_str == 193.43 0.05
expect element RV_5M_2 #3 == -81.73 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 1
expect element TabloVolmar_1 260 0 == -1
frames 87
event AP_ALT_VAR_SET_METRIC 314
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 294
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 273
event HEADING_BUG_SET 234
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 252
event HEADING_BUG_SET 235
frames 3
expect token 1 == 2702
expect token 614 == 115.32 0.05
expect namedvar rv_a031_num1_str == 111.90 0.05
expect element RV_5M_2 #3 == -110.46 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 1
expect element TabloVolmar_1 260 0 == -1
frames 87
event AP_ALT_VAR_SET_METRIC 232
event HEADING_BUG_SET 235
frames 3
frames 87
event AP_ALT_VAR_SET_METRIC 211
event HEADING_BUG_SET 234
frames 3
frames 27
frames 21
frames 39
event AP_ALT_VAR_SET_METRIC 207
event HEADING_BUG_SET 235
frames 90
event AP_ALT_VAR_SET_METRIC 207
event HEADING_BUG_SET 235
frames 36
frames 12
expect token 1 == 3107
expect token 614 == 27.55 0.05
expect namedvar rv_a031_num1_str == 24.13 0.05
expect element RV_5M_2 #3 == -141.48 0.05
expect namedvar rv_a031_num1_blenk == 0
expect namedvar rv_a031_num1_lamp == 1
