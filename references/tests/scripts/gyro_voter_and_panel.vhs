# The heading voter and the heading-system panel BSKV_Pult (window 13400) after the quick start
# has aligned the three units. BSKV_Pult's failure lamp is #18 and its mode lamp #19 (0 lit,
# -1 dark): the failure lamp is dark while 36 V main is on and a unit agrees with another and
# has its attitude ready.
scenario ../../../standalone_host/world/data/takeoff_uuee.scn
open window 13400
open window 12600
seconds 2
expect element BSKV_Pult #18 == -1

# Unit 2 off: units 1 and 3 still agree.
click azs36_ikv72_2 10 10
click azs115_ikv72_2 10 10
frames 2
expect element BSKV_Pult #18 == -1
# Unit 3 off too: unit 1 has no one to agree with.
click azs36_ikv72_3 10 10
click azs115_ikv72_3 10 10
frames 2
expect element BSKV_Pult #18 == 0
# Unit 3 supplied again while the switch stands at operate: it does not align, but its held
# heading agrees with unit 1's, whose attitude is ready.
click azs115_ikv72_3 10 10
frames 2
expect element BSKV_Pult #18 == -1
# Without 36 V main the failure lamp is lit and the mode lamp dark, whatever the units do.
click AZS_Test_2 10 10
frames 2
expect element BSKV_Pult #18 == 0
expect element BSKV_Pult #19 == -1
click AZS_Test_2 10 10
frames 2
expect element BSKV_Pult #19 == 0

# The selector stops at 0 and 2; the mode lamp is lit in position 2 only.
click BSKV_Pult 120 60
click BSKV_Pult 120 60
click BSKV_Pult 120 60
frames 1
expect element BSKV_Pult #2 == 0
expect element BSKV_Pult #19 == -1
click BSKV_Pult 170 60
click BSKV_Pult 170 60
click BSKV_Pult 170 60
frames 1
expect element BSKV_Pult #2 == 2
expect element BSKV_Pult #19 == 0

# The latitude knob (the quick start set it to 55.5 at Sheremetyevo): 0.1 a left click, 5 a
# right click, shown in its tooltip and by its needle (3 degrees of the dial a degree).
expect tooltip BSKV_Pult 50 150 "55.50"
click BSKV_Pult 45 150
expect tooltip BSKV_Pult 50 150 "55.40"
click BSKV_Pult 80 150 right
expect tooltip BSKV_Pult 50 150 "60.40"
frames 1
expect element BSKV_Pult #16 == 181.2 0.001
# The heading knob below 0 wraps to 359.9, shown as -0.1 while the set switch is off.
click BSKV_Pult 310 160
frames 1
expect element BSKV_Pult #17 == -0.1 0.001
click BSKV_Pult 250 165
frames 1
expect element BSKV_Pult #7 == 2
expect element BSKV_Pult #17 == 359.9 0.001

# The hemisphere switch moves only under its open cover.
click BSKV_Pult 120 170
frames 1
expect element BSKV_Pult #5 == 1
click BSKV_Pult 120 170 right
click BSKV_Pult 120 170
frames 1
expect element BSKV_Pult #5 == 0
expect element BSKV_Pult #6 == 0
