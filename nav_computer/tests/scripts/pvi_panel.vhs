# The NV input panel PVI worked from the outside, by clicks on its keys and by the computer's
# keyboard in the keyboard-entry mode.
#
# The panel takes one key per frame (each key leaves one request for the next update).
# Key centres: digits 1 220 210, 2 275 210, 3 330 210, 4 220 265, 5 275 265, 6 330 265,
# 7 220 318, 8 275 318, 9 330 318, 0 275 372; parameters 0 60 155, 1-3 60/115/170 210, 4-6 ... 265,
# 7-9 ... 318, 10-12 ... 372; counting 115 425, homing 170 425, lamp A 220 425, correction
# 275 425, lamp B 330 425, enter 330 372, edit A 330 25, edit B 330 78; start switch 70 440.
# Elements: #4 #5 the entry-number window; row B #8 M1, #9 M2, #10 M3, #11-#16 positions 1-6,
# #17 the sign; row A #18-#27 the same; #28 power lamp; #30-#37 the lamps (counting, homing,
# lamp A, correction, lamp B, busy, row A, row B); #38 the start switch.
open window 13500
open window 13100
frames 20
expect element PizmaPult #28 == 0
# The reader panel's knob at 2: the route table may be edited.
click PizmaPultPPK 170 200
click PizmaPultPPK 170 200
frames 1

# Typing 1, 5 selects entry 15; 7 alone shows 7 and leaves the entry.
click PizmaPult 220 210
frames 1
click PizmaPult 275 265
frames 1
expect element PizmaPult #4 == 1
expect element PizmaPult #5 == 5

# Parameter 4, entry 15, edit A, 8 3 3 1 0 5, enter: 33°10.5' south.
click PizmaPult 60 265
frames 1
click PizmaPult 220 210
frames 1
click PizmaPult 275 265
frames 1
click PizmaPult 330 25
frames 1
expect element PizmaPult #36 == 0
for X Y in 275 318  330 210  330 210  220 210  275 372  275 265  330 318
    click PizmaPult $X $Y
    frames 1
end
click PizmaPult 330 372
frames 2
expect element PizmaPult #36 == -1
for N VALUE in 26 0  25 3  24 3  23 1  22 0  21 5  27 -1  19 12  20 11
    expect element PizmaPult #$N == $VALUE
end
# The longitude of the same entry from the keyboard: keypad + is edit B, 4 west, then 037°26.6'.
key SCROLLLOCK
for K in KPPLUS KP4 KP0 KP3 KP7 KP2 KP6 KP6 ENTER
    key $K
    frames 1
end
expect key-withheld KP6
frames 2
for N VALUE in 16 0  15 3  14 7  13 2  12 6  11 6  17 3
    expect element PizmaPult #$N == $VALUE
end

# Parameter 12 (key C) on the ground: 6 2 6 1 is destination 62, departure 61.
for K in C KPMINUS KP6 KP2 KP6 KP1
    key $K
    frames 1
end
frames 1
expect element PizmaPult #27 == 6
expect element PizmaPult #26 == 2
expect element PizmaPult #22 == 6
expect element PizmaPult #21 == 1
for K in ENTER
    key $K
    frames 1
end
frames 2
expect element PizmaPult #27 == 6
expect element PizmaPult #26 == 2
expect element PizmaPult #22 == 6
expect element PizmaPult #21 == 1
# Edit B, 0 3 1 2: first point 3, last point 12.
for K in KPPLUS KP0 KP3 KP1 KP2 ENTER
    key $K
    frames 1
end
frames 2
for N VALUE in 17 0  16 3  12 1  11 2
    expect element PizmaPult #$N == $VALUE
end
# In the air only two digits are taken: 6 5 6 1 sets the destination 65 alone.
set token 60 0
frames 1
for K in KPMINUS KP6 KP5 KP6 KP1 ENTER
    key $K
    frames 1
end
frames 2
release token 60
for N VALUE in 27 6  26 5  22 6  21 1
    expect element PizmaPult #$N == $VALUE
end

# Parameter 0 by click, edit B, 1 0 1 5 0: S = −15 000 m, shown −150.
click PizmaPult 60 155
frames 1
click PizmaPult 330 78
frames 1
for X Y in 220 210  275 372  220 210  275 265  275 372
    click PizmaPult $X $Y
    frames 1
end
click PizmaPult 330 372
frames 3
for N VALUE in 17 10  14 -1  13 1  12 5  11 0
    expect element PizmaPult #$N == $VALUE
end

# The counting key (N) is refused while the NV is not ready; the lamp key A (comma) is not.
for K in N COMMA
    key $K
    frames 1
end
frames 1
expect element PizmaPult #30 == -1
expect element PizmaPult #32 == 0
# The correction key (period) does nothing while the NV does not work.
for K in PERIOD
    key $K
    frames 1
end
frames 1
expect element PizmaPult #33 == -1
key SCROLLLOCK

# The start switch and "pvi_key" follow each other.
click PizmaPult 70 440
frames 1
expect namedvar pvi_key == 1
expect element PizmaPult #38 == 2
set namedvar pvi_key 0
frames 1
expect element PizmaPult #38 == 0
