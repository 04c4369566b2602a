# The captain's attitude director and situation indicator through their named variables.
scenario ../../../standalone_host/world/data/demo_cruise.scn
seconds 6
expect namedvar pkp_l_ag_blenk == 1
# The world's cruise heading of 100 degrees on the card; the needle on the desired track, here
# the course set of receiver 1 (0): its angle on the card 260.
expect namedvar pnp_l_schkala_0 == 100 0.05
expect namedvar pnp_l_index_na == 260 0.05
expect namedvar pnp_l_zpu_cyfr_1 == 0
# The course set 90 degrees on from the indicator's own areas (right click: 5 a click): the needle
# slews 3 degrees a frame, inside its 4-degree band after 29 frames, then takes the track.
clear events
for I in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
    click PNP_L 310 100 right
end
expect event 65716 90
frames 28
expect namedvar pnp_l_index_na == 344 0.05
frames 1
expect namedvar pnp_l_index_na == 347 0.05
frames 1
expect namedvar pnp_l_index_na == 350 0.05
# The ZPU drums show 090: lowest (units) 0, middle (tens) 900, highest 0.
expect namedvar pnp_l_zpu_cyfr_1 == 0
expect namedvar pnp_l_zpu_cyfr_2 == 900
expect namedvar pnp_l_zpu_cyfr_3 == 0
# Without a source the shutters are closed and the course and glide flags in view.
expect namedvar pnp_l_kry_l == 1
expect namedvar pnp_l_kry_p == 1
expect namedvar pnp_l_bl_k == 1
expect namedvar pnp_l_bl_g == 1

# The speed index shows only while the autothrottle runs, whatever the set speed.
click SAU_Pult_1 150 30
click SAU_Pult_2 30 105
frames 2
for I in 1 2 3 4 5 6 7 8 9 10
    click AT_SpeedKey 20 30
end
frames 1
expect namedvar pkp_l_speed_ind != 0
click SAU_Pult_2 30 105 right
frames 2
expect namedvar pkp_l_speed_ind == 0

# The horizon's knob in half steps, 12 units of pkp_l_ruchka per step of the knob; a value set
# from the virtual cockpit is taken back (limited to 10).
click PKP_L 345 290
click PKP_L 345 290
frames 1
expect namedvar pkp_l_ruchka == 12
set namedvar pkp_l_ruchka 600
frames 1
expect namedvar pkp_l_ruchka == 120
# The bank knob from the virtual cockpit: adopted, and the heading knob's copy written back.
set namedvar zad_kren_pos -12
frames 1
expect namedvar zad_kren_pos == -12
set namedvar zad_tang_pos 3
frames 1
expect namedvar zad_tang_pos == 3
