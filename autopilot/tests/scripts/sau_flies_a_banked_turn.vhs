# The autopilot engaged from its panels flies the world: altitude hold with the autothrottle at
# 3000 m and 450 km/h, then a 30-degree turn on the bank knob; the altitude stays within 30 m of
# the one held and the bank near 30 degrees right. SAU_Pult_3 #8 is the main pitch channel,
# SAU_Pult_2 #8 the H lamp and #3 the AT lamp (0 lit, -1 dark).
scenario sau_cruise_3000.scn
# The angle-of-attack sector of AUASP settles first: until then its warning keeps the pitch
# channels unavailable.
seconds 60
click SAU_Pult_1 150 30
frames 2
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_3 #8 == 0
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0
click SAU_Pult_2 30 105
frames 2
expect element SAU_Pult_2 #3 == 0
expect token 73 == 3000 5
seconds 20
expect token 73 == 3000 30
for A in 1 2 3 4 5 6
    click SAU_Pult_1 110 130 right
end
frames 2
expect namedvar zad_kren_pos == 30
# Rolled in within 20 s, then three minutes of the turn sampled every 10 s (host bank: right
# negative; the bank channel flies it with the small error of its proportional law).
seconds 20
for A in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
    seconds 10
    expect token 73 == 3000 30
    expect token 79 == -29 3
end
