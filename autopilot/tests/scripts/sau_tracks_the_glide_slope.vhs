# Glide-slope capture and track from the panels, in smooth air and in light turbulence, on the
# world's ILS of Sheremetyevo 24L: the approach engaged below the glide slope (sau_approach.inc),
# the autothrottle holding the approach speed. The glide slope is captured from below (the laws
# capture it 15 needle units below the path); from 30 s after that down to 60 m above the
# ground (token 614) the glide and localizer needles (tokens 41 and 40, 127 at full scale, a dot
# 63.5) stay within one dot. In turbulence the samples are 10 s means; 0.05 s is one frame,
# every frame's value.
for SCENARIO AVERAGED in
    sau_approach_24l.scn            0.05
    sau_approach_24l_turbulent.scn  10
do
    scenario $SCENARIO
    include sau_approach.inc
    seconds 120 until token 41 > -15
    seconds 30
    watch GLIDE averaged $AVERAGED token 41
    watch LOCALIZER averaged $AVERAGED token 40
    seconds 300 until token 614 < 60
    expect element SAU_Pult_2 #5 == 0
    expect element SAU_Pult_2 #7 == 0
    expect watch GLIDE all == 0 63.5
    expect watch LOCALIZER all == 0 63.5
    print watch GLIDE
    print watch LOCALIZER
    include sau_disengage.inc
end
