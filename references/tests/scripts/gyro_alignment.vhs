# The gyro units in the world, worked from the heading-system panel BSKV_Pult and the gyro
# breakers of window 13400. On TabloVolmar_NV_1 the "aligning" lamp is #3 and the "aligned"
# lamp #4 (each a cover: 0 shown, the lamp dark; -1 hidden, the lamp lit); on BSKV_Pult the
# failure lamp is #18 and the mode lamp #19 (0 lit, -1 dark).
scenario ../../../standalone_host/world/data/takeoff_uuee.scn
open window 13400
seconds 2

# The quick start leaves the three units aligned and operating.
expect element BSKV_Pult #18 == -1
expect element BSKV_Pult #19 == 0
expect element TabloVolmar_NV_1 #3 == 0

# Back to align: the cover of the operate switch opened (right click), the switch to align,
# and every unit unpowered.
click BSKV_Pult 60 20 right
click BSKV_Pult 60 20
click azs36_ikv72_1 10 10
click azs115_ikv72_1 10 10
click azs36_ikv72_2 10 10
click azs115_ikv72_2 10 10
click azs36_ikv72_3 10 10
click azs115_ikv72_3 10 10
frames 2
expect element BSKV_Pult #18 == 0

# Taxiing: parking brake off, a little thrust. The units powered while the aircraft rolls never
# start aligning, and after well over the 120 s of an alignment none is aligned.
set simvar "BRAKE PARKING POSITION" 0
event 65820 3000
event 65821 3000
event 65822 3000
event 65823 3000
seconds 15
expect token 551 > 3
click azs115_ikv72_1 10 10
click azs115_ikv72_2 10 10
click azs115_ikv72_3 10 10
frames 2
expect element TabloVolmar_NV_1 #3 == 0
seconds 150
expect element TabloVolmar_NV_1 #3 == 0
expect element TabloVolmar_NV_1 #4 == 0
expect element BSKV_Pult #18 == 0

# Stopped, the units powered again: aligning from the first frame, aligned after 120 s, the
# attitude ready (and the failure lamp dark) after 50 s.
event 65820 0
event 65821 0
event 65822 0
event 65823 0
set simvar "BRAKE PARKING POSITION" 1
seconds 30
expect token 551 < 0.5
click azs115_ikv72_1 10 10
click azs115_ikv72_2 10 10
click azs115_ikv72_3 10 10
frames 2
click azs115_ikv72_1 10 10
click azs115_ikv72_2 10 10
click azs115_ikv72_3 10 10
frames 2
expect element TabloVolmar_NV_1 #3 == -1
expect element TabloVolmar_NV_1 #4 == 0
seconds 45
expect element BSKV_Pult #18 == 0
seconds 10
expect element BSKV_Pult #18 == -1
seconds 60
expect element TabloVolmar_NV_1 #4 == 0
# Aligned after 120 s, but the NV is powered with its departure aerodrome set (the quick start's
# position), so the units' alignment lamps burn to 240 s and the "aligned" lamp waits for them.
seconds 6
expect element TabloVolmar_NV_1 #4 == 0
seconds 120
expect element TabloVolmar_NV_1 #4 == -1

# To operate: the units stop aligning and work on.
click BSKV_Pult 60 20
frames 2
expect element TabloVolmar_NV_1 #3 == 0
expect element BSKV_Pult #18 == -1
