# Channel failures and the autothrottle speed, from the panels. SAU_Pult_3 rows: yaw #2-#4,
# bank #5-#7, pitch #8-#10, APS #11-#13, AT #14-#16 (main, backup, both failed); SAU_Pult_2's
# speed drums #12-#15 (thousands to units, each its digit). A lamp is 0 lit, -1 dark.
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 11100
# The angle-of-attack sector of AUASP settles first: until then its warning keeps the pitch
# channels unavailable.
seconds 60
click SAU_Pult_1 150 30
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_3 #5 == 0

# The main set's 36 V breaker open: every running axis goes over to the backup set.
click AZS36_SAU_OSN 10 10
frames 2
expect element SAU_Pult_3 #5 == -1
expect element SAU_Pult_3 #6 == 0
expect element SAU_Pult_3 #9 == 0
expect element SAU_Pult_3 #3 == 0
# The backup's open too: both sets failed, the axes off, the failure lamps lit.
click AZS36_SAU_DUBL 10 10
frames 2
expect element SAU_Pult_3 #6 == -1
expect element SAU_Pult_3 #7 == 0
expect element SAU_Pult_3 #10 == 0
expect element SAU_Pult_3 #4 == 0
expect element SAU_Pult_2 #2 == -1
# Supplied again, the failed sets stay locked out...
click AZS36_SAU_OSN 10 10
click AZS36_SAU_DUBL 10 10
frames 2
click SAU_Pult_3 75 85
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_3 #5 == -1
expect element SAU_Pult_3 #7 == 0
# ...until the SAU is switched off and on.
click SAU_Pult_1 150 30
frames 2
expect element SAU_Pult_3 #7 == -1
click SAU_Pult_1 150 30
click SAU_Pult_3 75 85
frames 2
expect element SAU_Pult_3 #5 == 0

# A set that loses its supply while its axis is off is not marked failed.
click SAU_Pult_3 175 220
click AZS27_AT_O 10 10
frames 2
click AZS27_AT_O 10 10
click SAU_Pult_3 75 220
frames 2
expect element SAU_Pult_3 #14 == 0
expect element SAU_Pult_2 #10 == 0

# The speed areas of SAU_Pult_2 stop at 800 km/h (right click: 5 per repeat)...
for A in 1 2 3 4 5 6 7 8
    for B in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21
        click SAU_Pult_2 385 120 right
    end
end
frames 1
expect element SAU_Pult_2 #12 == 0
expect element SAU_Pult_2 #13 == 8
expect element SAU_Pult_2 #14 == 0
expect element SAU_Pult_2 #15 == 0
# ...the rocker at 1000, one km/h per repeat, shown up for 25 frames.
for A in 1 2 3 4 5 6 7 8 9 10
    for B in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21
        click AT_SpeedKey 20 30
    end
end
expect element AT_SpeedKey #2 == 2
expect element SAU_Pult_2 #12 == 1
expect element SAU_Pult_2 #13 == 0
frames 26
expect element AT_SpeedKey #2 == 1
# The panel's area brings a speed above 800 to 800; below, the panel allows 0, the rocker 125.
click SAU_Pult_2 385 120
frames 1
expect element SAU_Pult_2 #12 == 0
expect element SAU_Pult_2 #13 == 8
for A in 1 2 3 4 5 6 7 8
    for B in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21
        click SAU_Pult_2 350 120 right
    end
end
frames 1
expect element SAU_Pult_2 #13 == 0
expect element SAU_Pult_2 #15 == 0
click AT_SpeedKey 20 100
frames 1
expect element AT_SpeedKey #2 == 0
expect element SAU_Pult_2 #13 == 1
expect element SAU_Pult_2 #14 == 2
expect element SAU_Pult_2 #15 == 5
# Off, the set speed follows the SAU's airspeed (the aircraft's, about 491 km/h) and the rocker
# leaves it alone.
click SAU_Pult_2 30 105 right
frames 2
expect element SAU_Pult_2 #3 == -1
click AT_SpeedKey 20 30
frames 1
expect element SAU_Pult_2 #12 == 0
expect element SAU_Pult_2 #13 == 4
expect element SAU_Pult_2 #14 == 9
expect element SAU_Pult_2 #15 < 2

# The altitude counter (5 m a click, 100 on the right) on drums #16-#20, ten-thousands to units;
# its mark #21 shows below 582 m.
click SAU_Pult_2 590 110 right
click SAU_Pult_2 590 110 right
click SAU_Pult_2 590 110
frames 1
expect element SAU_Pult_2 #18 == 2
expect element SAU_Pult_2 #20 == 5
expect element SAU_Pult_2 #21 == 0
for I in 1 2 3 4
    click SAU_Pult_2 590 110 right
end
frames 1
expect element SAU_Pult_2 #18 == 6
expect element SAU_Pult_2 #21 == -1
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
click SAU_Pult_2 550 110 right
frames 1
expect element SAU_Pult_2 #18 == 0
expect element SAU_Pult_2 #20 == 0
