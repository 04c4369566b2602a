# Heading select from the panels, in smooth air and in light turbulence: northbound at 3000 m
# in altitude hold with the autothrottle, the course of the left situation indicator (its
# right-hand knob, 5 degrees a right click) set from 000 to 090 and GORIZ with the selector at
# HEAD (SAU_Pult_2 #11 at 30 degrees; #5 the GORIZ lamp). The indicator's card shows gyro
# unit 1, aligned on true north, so the heading flown is the true one (token 86): it turns
# right, goes no more than 5 degrees beyond 090 and from 90 s on stays within 1 degree of it.
# The law steers the heading plus the Doppler's drift onto the course set, so in turbulence,
# where the side gusts' drift turns the heading by up to a degree over 15 s, it is judged on
# the ground track it holds (in still air the two are one); there the samples are 10 s means,
# in smooth air every frame's value (0.05 s is one frame).
for SCENARIO AVERAGED KIND FLOWN in
    sau_cruise_north.scn            0.05  token   86
    sau_cruise_north_turbulent.scn  10    simvar  "GPS GROUND TRUE TRACK"
do
    scenario $SCENARIO
    include sau_engage.inc
    click SAU_Pult_2 270 40
    frames 2
    expect element SAU_Pult_2 #8 == 0
    expect element SAU_Pult_2 #11 == 30
    for A in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
        click PNP_L 310 100 right
    end
    frames 2
    expect token 39 == 90
    click SAU_Pult_2 90 190
    frames 2
    expect element SAU_Pult_2 #5 == 0
    # Well into the right turn after 30 s (the heading no longer near 000/360, where a watch
    # of it would see both ends of the scale); from there on no overshoot.
    seconds 30
    expect token 86 > 10
    watch OVERSHOOT averaged $AVERAGED $KIND $FLOWN
    seconds 60
    watch SETTLED averaged $AVERAGED $KIND $FLOWN
    seconds 60
    expect watch OVERSHOOT max < 95
    expect watch SETTLED all == 90 1
    include sau_disengage.inc
end
