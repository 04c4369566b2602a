# The crew reads the card in: the quick start powers the NV and closes its breakers on frame 14;
# the read button works only with the mode knob at 1; the card-read lamp burns for 36 frames.
frames 20
open window 13100
frames 1
expect element PizmaPultPPK #9 == 0          # power lamp
expect element PizmaPultPPK #3 == 0          # powered picture
click PizmaPultPPK 240 80                    # knob at 0: the press is dropped
frames 2
expect element PizmaPultPPK #11 == -1
click PizmaPultPPK 170 200                   # knob one step clockwise
expect element PizmaPultPPK #4 == 30
click PizmaPultPPK 240 80
frames 2
expect element PizmaPultPPK #11 == 0         # card-read lamp
expect element PizmaPultPPK #5 == -1         # fault lamp dark
expect element PizmaPultPPK #10 == -1        # data lamp: the route pointers are not set yet
frames 36
expect element PizmaPultPPK #11 == -1
for STEP in 1 2 3 4
    click PizmaPultPPK 170 200
end
expect element PizmaPultPPK #4 == 150        # knob at 5: the ready test
# Not ready: the RSBN set is off (its 27 V breaker opened). The ready lamp blinks, its phase
# flipping every 9 ticks.
open window 12500
click AZS27_RSBN 10 10
frames 40
expect element PizmaPultPPK #8 == 0
frames 9
expect element PizmaPultPPK #8 == -1
frames 9
expect element PizmaPultPPK #8 == 0
