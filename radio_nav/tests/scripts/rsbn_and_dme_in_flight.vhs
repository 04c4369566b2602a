# In cruise north-west of Moscow (flight level 350, some 125 km west of Sheremetyevo): the RSBN
# set on channel 23 locks the Sheremetyevo beacon of the shipped rsbn_dat.cfg and the azimuth
# indicator shows the bearing from it (about 281°); the range indicators show the slant range of
# the RSBN beacon and the DME of the VOR-DME on NAV 1 (114.60 MHz, about 125 km).
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12400
open window 12900
frames 2
expect element ISA #2 == 10              # dashes before a beacon is locked

# Manual channel: from 3 up to 23 with the knob.
click RadikalPult 330 70
for STEP in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20
    click RadikalPult 270 20
end
frames 1
expect element RadikalPult #2 == 3       # units of the channel
expect element RadikalPult #3 == 2       # tens
seconds 3
expect element ISA #5 == 2               # hundreds of degrees
expect element ISA #4 == 8               # tens
expect element ISA #3 >= 0
expect element ISA #3 <= 2               # units: 280..282 degrees

# ISD_2 on the RSBN source: the slant range in kilometres, 1xx.x.
click KursMP_Selekt 330 90
frames 1
expect element ISD_2 #5 == 1             # hundreds of kilometres
expect element ISD_2 #4 == 2             # tens
expect element ISD_2 #6 == 0             # the km lamp

# Another channel with no beacon of the file in range: the lock is lost at the next search.
click RadikalPult 270 20
seconds 3
expect element ISA #2 == 10

# ISD_1 on the DME of NAV 1, once its filter has run up from zero (at most 1.3 km a tick).
expect element ISD_1 #5 == 1
expect element ISD_1 #4 == 2
