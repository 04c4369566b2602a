# The radio panels worked from the outside: ADF knobs and switches, the intercom and its
# identification events, the VOR/ILS tuning and course panels, the range indicator's units,
# and the RSBN channel panel.
open window 11200
open window 12900
open window 12400
frames 20

# ADF 1: the preset knobs wrap; each retunes the host (1414.5 kHz on preset 1 at load).
expect element ARK15_1_Pult #2 == 14
for X Y ELEMENT AFTER in
    112 212 2 15
    112 212 2 16
    112 212 2 1
    50  212 2 16
    112 235 3 2
    50  258 4 40
do
    click ARK15_1_Pult $X $Y
    expect element ARK15_1_Pult #$ELEMENT == $AFTER
end
clear events
frames 2
# Hundreds 16, tens 2, last digits 40: 1624.0 kHz, code 0x16240000.
expect event 66479 371458048
expect simvar "ADF ACTIVE FREQUENCY" 1 == 0x624 0 "Frequency BCD16"

# The receiver switch shows frame 26 when on; the lamp of the chosen preset lights.
click ARK15_1_Pult 240 70
frames 1
expect element ARK15_1_Pult #9 == 26
expect element ARK15_1_Pult #10 == 0
expect element ARK15_1_Pult #11 == -1
click ARK15_1_Pult 160 130
frames 1
expect element ARK15_1_Pult #8 == 1
expect element ARK15_1_Pult #10 == -1
expect element ARK15_1_Pult #11 == 0

# The intercom from 3 to 4 with the first pointer key on: one sequence, then nothing more.
click SPU 70 70
frames 1
click ARK_VOR_1_Key 5 5
frames 1
clear events
click SPU 70 70
frames 3
expect event 65841
expect event 65832
expect event 65834
expect event 65833
expect event 65835
expect event 66557
expect no-event 65836
expect no-event 66463

# VOR/ILS 1: a knob step sends the frequency as four BCD digits; the knob stops at 117.
clear events
click KursMP_Pult_1 330 170
frames 2
expect event 65708 0x1335
expect element KursMP_Pult_1 #6 == 5
for STEP in 1 2 3 4 5 6
    click KursMP_Pult_1 80 170
end
frames 2
expect element KursMP_Pult_1 #3 == 1
expect element KursMP_Pult_1 #4 == 7
# The km/nm switch of ISD_1 and its two lamps.
expect element ISD_1 #6 == 0
click KursMP_Pult_1 190 140
frames 1
expect element ISD_1 #6 == -1
expect element ISD_1 #7 == 0
# The course knobs: left click 1, right click 5, each sent.
clear events
click KursMP_ZPU_1 330 80
click KursMP_ZPU_1 330 80 right
frames 1
expect event 65716

# RSBN: automatic at load; in manual the knob steps the channel from 3.
click RadikalPult 330 70
frames 1
expect element RadikalPult #5 == 0
click RadikalPult 270 20
frames 1
expect element RadikalPult #2 == 4
expect element RadikalPult #6 == 2
frames 12
expect element RadikalPult #6 == 1

