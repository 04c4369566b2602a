# The punched-card reader panel and the approach-pattern panel as the crew works them.
open window 13100
open window 13000
frames 1
# Before the quick start the NV has no power: the lamp test lights the card lamps and the two
# button lamps, never the power, data and ready lamps.
click PizmaPultPPK 240 210
frames 1
for N in 5 6 7 11
    expect element PizmaPultPPK #$N == 0
end
for N in 8 9 10
    expect element PizmaPultPPK #$N == -1
end
frames 18
expect element PizmaPultPPK #11 == -1
# The knob stops at its ends.
click PizmaPultPPK 130 200
expect element PizmaPultPPK #4 == 0
for STEP in 1 2 3 4 5 6 7
    click PizmaPultPPK 170 200
end
expect element PizmaPultPPK #4 == 150
# The pattern digits wrap: A from 0 down to 9, B from 8 up through 9 to 0.
click PultPos 50 310
expect element PultPos #13 == 9
click PultPos 105 265
expect element PultPos #12 == 9
click PultPos 105 265
expect element PultPos #12 == 0
# The switches show their positions; the indicator stays hidden while no pattern is armed.
click PultPos 300 60
expect element PultPos #6 == 1
click PultPos 310 125
expect element PultPos #7 == 1
expect element PultPos #4 == -1
# Once the quick start has powered the NV, the power lamp burns.
frames 20
expect element PizmaPultPPK #9 == 0
expect element PizmaPultPPK #3 == 0
