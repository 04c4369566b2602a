# One closed-loop flight from the panels for the track plot, commanded beside flown: northbound
# at 3000 m in smooth air, altitude hold with the autothrottle at a set 450 km/h, heading
# select from 000 to 090 on the left situation indicator's course, and two minutes later the
# set speed 30 km/h up. Run with --track-log FILE --track-plot A,B for one of the pairs
# sau_altitude_held_m,baro_alt_m  pnp_track_set_deg,heading_true_deg  sau_speed_set_kmh,ias_kmh
# (the instrument columns of the log; see README).
scenario ../sau_cruise_north.scn
include ../sau_engage.inc
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0
# The set speed to 450: down to the knob's stop at 0, then up (5 km/h a right click).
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
# The course 090 and GORIZ with the selector at HEAD.
for A in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
    click PNP_L 310 100 right
end
frames 2
click SAU_Pult_2 90 190
frames 2
expect element SAU_Pult_2 #5 == 0
seconds 120
for A in 1 2 3 4 5 6
    click SAU_Pult_2 385 120 right
end
seconds 180
expect token 73 == 3000 30
expect token 86 == 90 1
expect simvar "AIRSPEED INDICATED" == 480 5 "kilometer per hour"
