# Pitch hold engaged from the panels, in smooth air and in light turbulence: the virtual
# cockpit's pitch wheel sets 4 degrees nose up (zad_tang_pos is the wheel, nose up positive);
# after 15 s the pitch stays within 0.5 degrees of it for two minutes (host pitch: nose up
# negative). In turbulence the samples are 10 s means, so that the gusts' own share is not
# taken for the law's; 0.05 s is one frame, every frame's value.
for SCENARIO AVERAGED in
    sau_cruise_3000.scn            0.05
    sau_cruise_3000_turbulent.scn  10
do
    scenario $SCENARIO
    include sau_engage.inc
    set namedvar zad_tang_pos 4
    frames 2
    expect namedvar zad_tang_pos == 4
    expect element SAU_Pult_3 #8 == 0
    seconds 15
    watch PITCH averaged $AVERAGED token 77
    seconds 120
    expect watch PITCH all == -4 0.5
    include sau_disengage.inc
end
