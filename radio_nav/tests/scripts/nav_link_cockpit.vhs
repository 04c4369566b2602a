# The cockpit's named variables of the virtual cockpit and the lighting panels, worked from the
# outside: the beacon turned on from the virtual cockpit goes to the host once, the host's own
# switch then holds it; the navigation selector's variable; the spoiler sections on the ground;
# the published booleans; the 2D lighting panel's switch reaching its variable.
frames 3
expect token 368 == 0
expect namedvar key_majak == 0
expect published Kirsa_SAWE_PR == 0
expect published Kirsa_READ_PR == 0
expect namedvar sau_pult_nav_key == 0

clear events
set namedvar key_majak 1
frames 1
expect event 66239
expect namedvar key_majak == 1
frames 1
expect token 368 == 1
clear events
frames 10
expect no-event 66239
expect namedvar key_majak == 1

# The navigation selector: 2 in the virtual cockpit is APR, written back as 2.
set namedvar sau_pult_nav_key 2
frames 2
expect namedvar sau_pult_nav_key == 2

# Landing lights: off every tick until the nose light is out and on.
clear events
frames 1
expect event 66060
set namedvar key_nose_light_vyp 1
set namedvar key_nose_light 1
frames 2
expect event 66059
expect namedvar Fary_svet_f == 1
expect namedvar Fary_povor == 1

# Spoiler handle at 100 % on the ground: sections B-D in ten ticks, the centre in fourteen.
set namedvar spoil_tr_pos 100
frames 2
expect namedvar LEFT_WING_INTR_B_percent == 10
expect namedvar CNTR_INTR_percent == 7
frames 9
expect namedvar RIGHT_WING_INTR_D_percent == 100
expect namedvar CNTR_INTR_percent == 70
frames 4
expect namedvar CNTR_INTR_percent == 100
expect namedvar LEFT_WING_INTR_A_percent == 0
set namedvar spoil_tr_pos 0
frames 20
expect namedvar CNTR_INTR_percent == 0
expect namedvar RIGHT_WING_INTR_B_percent == 0

# A switch of the 2D lighting panel reaches its variable; the weather radar's second switch.
open window 240
frames 1
click PultVykl_R 100 30
frames 1
expect namedvar key_groza_2 == 1
expect element PultVykl_R #4 == 2
click PultVykl_R 100 30
frames 1
expect namedvar key_groza_2 == 0
expect element PultVykl_R #4 == 0
# The navigation lights' switch turns the host's lights.
clear events
click PultVykl_R 240 30
frames 2
expect event 66379
expect token 619 == 1
expect namedvar key_ano == 1

# The engine instruments and the exhaust temperatures follow the host.
print namedvar ite_1_n2
print namedvar tvg_1
