# The altimeters set the host's altimeter once at start, UVO first; their knobs move the
# settings and the drums, UVO's also the host's altimeter, and a held knob steps faster after 90
# frames; the index knobs of the air-speed indicator move, push and hide their indices; the
# service overlay shows.
expect event 66040 16212
expect event 66040 16208
frames 20
expect tooltip UVO 250 250 "1013.0 MB    29.92 IN HG"
expect tooltip UVF 250 250 "29.92 IN HG"
for DRUM VALUE in 1 0  2 600  3 700
    expect namedvar uvo_koh_zad_cyfr_$DRUM == $VALUE
end
expect namedvar uvo_blenk == 0

# UVO down once: 759.50 mm Hg (drum 2 rolls with drum 1), sent to the host as millibars x 16.
clear events
click UVO 250 250 left
frames 1
expect event 66040 16201
expect token 75 == 1012.5625 0.001
for DRUM VALUE in 1 950  2 550  3 700
    expect namedvar uvo_koh_zad_cyfr_$DRUM == $VALUE
end
expect tooltip UVO 250 250 "1012.3 MB    29.90 IN HG"

# UVF held down for 95 frames: 91 steps of 0.5 and 4 of 2.5, 957.5 hPa; it sends nothing.
clear events
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95
    click UVF 250 250 left+repeat
    frames 1
end
expect no-event 66040
for DRUM VALUE in 1 750  2 500  3 900  4 0
    expect namedvar uvf_koh_zad_cyfr_$DRUM == $VALUE
end
expect tooltip UVF 250 250 "28.28 IN HG"
# After a pause the knob starts again at half a step.
frames 12
click UVF 270 250 left
frames 1
expect namedvar uvf_koh_zad_cyfr_1 == 800

# Index 1 (right knob) up to its limit: it pushes 2, 3 and 4 ahead of it.
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75
    click USIM 280 40 wheelup
end
frames 1
for INDEX POSITION in 1 590  2 600  3 610  4 620
    expect namedvar usim_ind_v${INDEX}_pos == $POSITION
end
# Index 4 (left knob) down to its limit of 160 pushes the others below it.
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98
    click USIM 40 40 wheeldown
end
frames 1
for INDEX POSITION in 1 130  2 140  3 150  4 160
    expect namedvar usim_ind_v${INDEX}_pos == $POSITION
end

# A click on a knob hides its index, a second shows it again.
click USIM 200 40 left
frames 1
expect namedvar usim_ind_v2_vis == 0
click USIM 200 40 left
frames 1
expect namedvar usim_ind_v2_vis == 1

# The service overlay: the last element.
click USIM 190 190 left
frames 1
expect namedvar usim_serv_vis == 1
expect element USIM #17 == 0
click USIM 190 190 left
frames 1
expect element USIM #17 == -1

# Another gauge moves an index through its variable.
set namedvar usim_ind_v3_pos 700
frames 1
expect element USIM #12 == 162 0.001
