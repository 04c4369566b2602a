# The autopilot engaged from its panels flies the world, in smooth air and in light turbulence:
# altitude hold with the autothrottle at about 3000 m and 450 km/h, then a 30-degree turn on the bank
# knob; for three minutes the altitude stays within 30 m of the one held and the bank near 30
# degrees right. SAU_Pult_2 #8 is the H lamp (0 lit, -1 dark). In turbulence the samples are
# 10 s means, so that the gusts' own share is not taken for the law's; 0.05 s is one frame,
# every frame's value.
for SCENARIO AVERAGED HELD in
    sau_cruise_3000.scn            0.05  3000
    sau_cruise_3000_turbulent.scn  10    2948
do
    scenario $SCENARIO
    include sau_engage.inc
    click SAU_Pult_2 270 40
    frames 2
    expect element SAU_Pult_2 #8 == 0
    # The altitude held is the one of that moment (in turbulence the aircraft has come down
    # about 50 m in the minute before): within 5 m of HELD, so the 25 m below are within 30 m
    # of it.
    expect token 73 == $HELD 5
    watch ALTITUDE averaged $AVERAGED token 73
    seconds 20
    expect token 73 == $HELD 30
    for A in 1 2 3 4 5 6
        click SAU_Pult_1 110 130 right
    end
    frames 2
    expect namedvar zad_kren_pos == 30
    # Rolled in within 30 s, then three minutes of the turn (host bank: right negative; the
    # bank channel flies it with the small error of its proportional law).
    seconds 30
    watch BANK averaged $AVERAGED token 79
    for A in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
        seconds 10
        expect token 73 == $HELD 30
    end
    expect watch ALTITUDE all == $HELD 25
    expect watch BANK all == -29 3
    include sau_disengage.inc
end
