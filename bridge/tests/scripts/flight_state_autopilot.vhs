# The autopilot engaged in heading select when the flight is saved is engaged in it again after
# the flight is loaded: the aircraft is reloaded, the module asks on its 125th frame which flight
# is loaded, and restores the mode state. SAU_Pult_2 #2 is the AP lamp, #5 GORIZ; SAU_Pult_3 #5
# the bank channel's main set (0 lit, -1 dark); SAU_Pult_2 #11 the selector (180 APR, 30 HEAD).
scenario ../../../standalone_host/world/data/demo_cruise.scn
seconds 60
click SAU_Pult_1 150 30
frames 2
# the selector from APR to HEAD
click SAU_Pult_2 120 100
click SAU_Pult_2 120 100
frames 1
expect element SAU_Pult_2 #11 == 30
click SAU_Pult_2 20 30
frames 2
click SAU_Pult_2 90 190
frames 2
expect element SAU_Pult_2 #2 == 0
expect element SAU_Pult_3 #5 == 0
expect element SAU_Pult_2 #5 == 0
save flight Cruise
frames 2

# switched off after the save
click SAU_Pult_1 150 30
frames 2
expect element SAU_Pult_2 #2 == -1
expect element SAU_Pult_2 #5 == -1

load flight Cruise
frames 124
expect element SAU_Pult_2 #2 == -1
frames 8
expect element SAU_Pult_2 #11 == 30
expect element SAU_Pult_2 #2 == 0
expect element SAU_Pult_3 #5 == 0
expect element SAU_Pult_2 #5 == 0
expect namedvar saupult_keypit == 1
# and the flight goes on in the mode
seconds 20
expect element SAU_Pult_2 #2 == 0
expect element SAU_Pult_3 #5 == 0
expect element SAU_Pult_2 #5 == 0
