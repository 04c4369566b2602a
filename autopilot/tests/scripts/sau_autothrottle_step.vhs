# The autothrottle through a 30 km/h step of its set speed, from the panels, in smooth air and
# in light turbulence: altitude hold at 3000 m, the set speed turned to 450 km/h (the speed
# knob, 5 km/h a right click, down to its stop at 0 and up again: in turbulence the autothrottle
# takes the speed of a gust when it engages) and after 10 s to 480. The indicated airspeed
# (the world's) goes no more than 5 km/h beyond 480 and from two minutes on stays within
# 5 km/h of it. SAU_Pult_2 #13-#15 are the set speed's drums (hundreds, tens, units). In
# turbulence the samples are 15 s means, so that the gusts' own share is not taken for the
# law's (light turbulence alone moves the airspeed by about 10 km/h from frame to frame and
# still by 5 km/h over 10 s); 0.05 s is one frame, every frame's value.
for SCENARIO AVERAGED in
    sau_cruise_3000.scn            0.05
    sau_cruise_3000_turbulent.scn  15
do
    scenario $SCENARIO
    include sau_engage.inc
    click SAU_Pult_2 270 40
    frames 2
    expect element SAU_Pult_2 #8 == 0
    for A in 1 2 3 4 5 6 7 8 9 10
        for B in 1 2 3 4 5 6 7 8 9 10
            click SAU_Pult_2 350 120 right
        end
    end
    for A in 1 2 3 4 5 6 7 8 9
        for B in 1 2 3 4 5 6 7 8 9 10
            click SAU_Pult_2 385 120 right
        end
    end
    frames 2
    for DRUM DIGIT in 13 4 14 5 15 0
        expect element SAU_Pult_2 #$DRUM == $DIGIT
    end
    seconds 10
    for A in 1 2 3 4 5 6
        click SAU_Pult_2 385 120 right
    end
    frames 2
    for DRUM DIGIT in 13 4 14 8 15 0
        expect element SAU_Pult_2 #$DRUM == $DIGIT
    end
    watch OVERSHOOT averaged $AVERAGED simvar "AIRSPEED INDICATED" "kilometer per hour"
    seconds 120
    watch SETTLED averaged $AVERAGED simvar "AIRSPEED INDICATED" "kilometer per hour"
    seconds 120
    expect watch OVERSHOOT max < 485
    expect watch SETTLED all == 480 5
    include sau_disengage.inc
end
