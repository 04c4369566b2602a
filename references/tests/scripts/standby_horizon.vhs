# The standby horizon AGR-72 as the crew sees it, through the named variables that animate it:
# agr72_sprite_z (bank, degrees), agr72_sprite_y (horizon bar, 2.5 pixels per degree of pitch)
# and agb_blenk (failure flag), and through its lamps Tablo_pt125 / Tablo_pt125_off (#2, 0 lit).
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12000
open window 13400

# The module cages it on its first frames: locked to the airframe with the flag in view; then it
# erects from there toward the world's attitude (pitch -2.05 degrees, wings level).
frames 3
expect namedvar agb_blenk == 1
expect namedvar agr72_sprite_z == 0
seconds 2
expect namedvar agb_blenk == 0
expect namedvar agr72_sprite_y > -0.2

# Paused for two minutes it does not erect; running, it has erected within a minute.
pause on
seconds 120
expect namedvar agr72_sprite_y > -0.2
pause off
seconds 60
expect namedvar agr72_sprite_y == -5.13 0.5

# Ten minutes of trimmed cruise: it agrees with the world's attitude within half a degree.
seconds 600
expect token 79 == 0 0.2
expect namedvar agr72_sprite_z == 0 0.5
expect token 77 == -2.05 0.1
expect namedvar agr72_sprite_y == -5.13 1.25

# The cage button: the horizon locks to the airframe (here shown a 20 degree bank) with the flag.
set token 79 20
frames 2
expect namedvar agr72_sprite_z == 20 0.1
click AGR_72 10 10
frames 2
expect namedvar agr72_sprite_z == 0
expect namedvar agb_blenk == 1
frames 18
expect namedvar agb_blenk == 0
# Caged in that bank it keeps the bank as its error once the wings are level: caged again there.
release token 79
frames 2
expect namedvar agr72_sprite_z == -20 0.1
click AGR_72 10 10
seconds 2
expect namedvar agr72_sprite_z == 0 0.1

# The pitch knob in half steps; the knob turns 3 degrees per unit (element #4).
click AGR_72 240 230
click AGR_72 240 230
expect element AGR_72 #4 == -3
click AGR_72 215 230
click AGR_72 215 230
expect element AGR_72 #4 == 0

# The inverter PT-125 off: the horizon goes over to the backup 36 V bus, the lamps tell it; without
# its backup breaker AZS36_AGB_3 it is unpowered and shows the flag.
expect element Tablo_pt125 #2 == 0
expect element Tablo_pt125_off #2 == -1
click AZS_PT_125 10 10
frames 2
expect element Tablo_pt125 #2 == -1
expect element Tablo_pt125_off #2 == 0
expect namedvar agb_blenk == 0
click AZS36_AGB_3 10 10
frames 2
expect namedvar agb_blenk == 1
click AZS36_AGB_3 10 10
click AZS_PT_125 10 10
frames 2
expect namedvar agb_blenk == 0
expect element Tablo_pt125 #2 == 0

# A coordinated turn at 500 km/h (455.67 ft/s) and 3 degrees per second (raw turn rate 384) in a
# bank of 36.6 degrees right: the apparent vertical is the airframe's, and a horizon erecting to
# it would lose the bank. The cut-off unit stops the correction after 251 frames (0.6 degrees).
set token 551 455.67
set token 552 0
set token 70 384
set token 79 -36.6
seconds 30
expect namedvar agr72_sprite_z == -36.6 0.8
# A minute on only its own drift moves it (0.00039 degrees per frame, 0.4 in a minute).
seconds 60
expect namedvar agr72_sprite_z == -35.6 0.5
# Fed from the backup bus with its cut-off unit's breaker open, it keeps erecting to the
# apparent vertical and acquires the turn error: 0.0023 degrees per frame and the drift, 2.9 in
# a minute.
click AZS_PT_125 10 10
click AZS36_VK53_rezerv 10 10
seconds 60
expect namedvar agr72_sprite_z == -32.5 0.3
