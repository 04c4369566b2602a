# The autopilot engaged from its panels flies the world, in smooth air and in light turbulence:
# altitude hold with the autothrottle at 3000 m and 450 km/h, then a 30-degree turn on the bank
# knob; for three minutes the altitude stays within 30 m of the one held and the bank near 30
# degrees right. SAU_Pult_2 #8 is the H lamp (0 lit, -1 dark). In turbulence the samples are
# 10 s means, so that the gusts' own share is not taken for the law's; 0.05 s is one frame,
# every frame's value.
for SCENARIO AVERAGED in
    sau_cruise_3000.scn            0.05
    sau_cruise_3000_turbulent.scn  10
do
    scenario $SCENARIO
    include sau_engage.inc
    # The altitude held is the one of that moment (in turbulence the aircraft has come down
    # about 50 m in the minute before): the watch takes it as its origin.
    click SAU_Pult_2 270 40
    watch ALTITUDE averaged $AVERAGED relative token 73
    frames 2
    expect element SAU_Pult_2 #8 == 0
    seconds 20
    for A in 1 2 3 4 5 6
        click SAU_Pult_1 110 130 right
    end
    frames 2
    expect namedvar zad_kren_pos == 30
    # Rolled in within 30 s, then three minutes of the turn (host bank: right negative; the
    # bank channel flies it with the small error of its proportional law).
    seconds 30
    watch BANK averaged $AVERAGED token 79
    seconds 180
    expect watch ALTITUDE all == 0 30
    expect watch BANK all == -29 3
    include sau_disengage.inc
end
