# The autopilot flown from its panels. SAU_Pult_3 shows per row (yaw #2-#4, bank #5-#7, pitch
# #8-#10, APS #11-#13, AT #14-#16) main engaged, backup engaged, both sets failed; SAU_Pult_2 the
# lamps AP #2, AT #3, APS #4, GORIZ #5, heading knob #6, VERTIC #7, H #8, M #9, V #10, the
# selector #11 and the speed drums #12-#15 (thousands to units). A lamp is 0
# lit, -1 dark.
scenario ../../../standalone_host/world/data/demo_cruise.scn
# The virtual cockpit's selector at APR (its variable at 0 would give HEAD on the first frame).
set namedvar sau_pult_nav_key 2
# The angle-of-attack sector of AUASP settles first: until then its warning keeps the pitch
# channels unavailable.
seconds 60

# The selector starts at APR (#11 at 180 degrees); two steps take it to HEAD.
expect element SAU_Pult_2 #11 == 180
click SAU_Pult_2 120 100
frames 1
expect element SAU_Pult_2 #11 == 150
click SAU_Pult_2 120 100
frames 1
expect element SAU_Pult_2 #11 == 30

# Switched off, AP ON engages nothing.
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_2 #2 == -1
# The power switch; the virtual cockpit's copy follows.
click SAU_Pult_1 150 30
frames 2
expect namedvar saupult_keypit == 1

# AP ON with the bank knob at 5 degrees: pitch and yaw engage on the main set, bank does not.
click SAU_Pult_1 110 130 right
frames 1
expect namedvar zad_kren_pos == 5
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_3 #2 == 0
expect element SAU_Pult_3 #8 == 0
expect element SAU_Pult_3 #5 == -1
expect element SAU_Pult_2 #2 == 0
# The knob back at 0 engages nothing by itself; a new request engages the bank channel.
click SAU_Pult_1 80 70
frames 2
expect namedvar zad_kren_pos == 0
expect element SAU_Pult_3 #5 == -1
click SAU_Pult_2 20 30
frames 2
expect element SAU_Pult_3 #5 == 0

# Heading select (GORIZ with the selector at HEAD, #11 at 30 degrees); HEAD -> NV-PB -> APR
# drops it back to stabilization.
expect element SAU_Pult_2 #11 == 30
click SAU_Pult_2 90 190
frames 2
expect element SAU_Pult_2 #5 == 0
click SAU_Pult_2 170 100
frames 1
expect element SAU_Pult_2 #11 == 150
click SAU_Pult_2 170 100
frames 2
expect element SAU_Pult_2 #11 == 180
expect element SAU_Pult_2 #5 == -1
# At APR the heading-knob button selects heading mode from the knob; GORIZ stays dark.
click SAU_Pult_2 150 190
frames 2
expect element SAU_Pult_2 #6 == 0
expect element SAU_Pult_2 #5 == -1
# The heading knob sets the course on the situation indicator relative to its needle; below 0 it
# goes round to 359.
click SAU_Pult_1 150 130 right
frames 1
expect namedvar zad_kurs_pos == 5
click SAU_Pult_1 50 130 right
click SAU_Pult_1 50 130
frames 1
expect namedvar zad_kurs_pos == 359
click SAU_Pult_1 150 130
frames 1
# Without a localizer GORIZ at APR is refused, and the heading-knob mode stays.
click SAU_Pult_2 90 190
frames 2
expect element SAU_Pult_2 #6 == 0
click SAU_Pult_2 120 100
frames 2
expect element SAU_Pult_2 #6 == -1

# Mach hold on the main pitch channel; moving to the backup set drops it to pitch hold, and on
# the backup set it is refused.
click SAU_Pult_2 270 110
frames 2
expect element SAU_Pult_2 #9 == 0
click SAU_Pult_3 125 130
frames 2
expect element SAU_Pult_3 #9 == 0
expect element SAU_Pult_3 #8 == -1
expect element SAU_Pult_2 #9 == -1
click SAU_Pult_2 270 110
frames 2
expect element SAU_Pult_2 #9 == -1
# Altitude hold is taken on the backup set (air data 2).
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0
click SAU_Pult_3 75 130
frames 2
expect element SAU_Pult_3 #8 == 0

# APS needs the selector at APR and the gear down: refused here in cruise.
click SAU_Pult_2 30 170
frames 2
expect element SAU_Pult_2 #4 == -1

# GO AROUND (joystick button 0 bound to command 30) outside a captured approach does nothing.
click ToggleJoyServ 10 10
frames 1
click JoyService 450 295 right
click JoyService 450 295 right
click JoyService 450 295 right
expect element JoyService #12 == "KEY 31 GO AROUND"
click JoyService 450 325
click ToggleJoyServ 10 10
joystick 1 button 0 1
frames 2
joystick 1 button 0 0
frames 2
expect element SAU_Pult_2 #3 == -1
expect element SAU_Pult_2 #8 == 0
expect element SAU_Pult_3 #14 == -1
expect element SAU_Pult_3 #11 == -1

# The switch held on from the virtual cockpit: the 2D switch cannot turn it off until released.
set namedvar saupult_keypit_k 1
frames 1
expect namedvar saupult_keypit == 1
click SAU_Pult_1 150 30
frames 1
expect namedvar saupult_keypit == 1
expect namedvar saupult_keypit_k == 1
click SAU_Pult_1 150 30 right
click SAU_Pult_1 150 30
frames 2
expect namedvar saupult_keypit_k == 0
expect namedvar saupult_keypit == 0
expect element SAU_Pult_3 #2 == -1
# The pitch wheel from the virtual cockpit (zad_tang_pos = -pitch_set) does not reset the mode.
click SAU_Pult_1 150 30
click SAU_Pult_2 20 30
frames 2
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0
set namedvar zad_tang_pos 2
frames 2
expect element SAU_Pult_2 #8 == 0
click SAU_Pult_1 250 90
frames 2
expect element SAU_Pult_2 #8 == -1
# Entering pitch hold, the laws hold the pitch of that moment (the aircraft's, about 2.16° up).
expect namedvar zad_tang_pos == 2.16 0.05
