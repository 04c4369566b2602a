# The flight Sheremetyevo - Pulkovo, end to end, as a crew flies it with both modules: the route
# card written by the route utility (flight_svo_led.cmake writes it with perfador-cli from
# flight_svo_led.route before this script runs), read in on the card reader; the gyro units
# aligned on the stand with the orthodromic heading set on the runway course, the inertial unit
# aligned from its keypad, the altimeter set, the take-off by hand, the autopilot engaged from
# its panels, the climb in speed hold, the cruise at 7200 m in altitude hold with the
# autothrottle, the NV flying the six turning points in NV-PB with lead turns, its position
# corrected from the VOR/DME behind after the departure and from the one of the destination
# before the approach, the descent, the localiser and glide slope of 28L and the automatic
# landing with its roll-out. route_track_check then holds the track log against the card and the
# runway (flight_svo_led.cmake).
#
# Panels: PizmaPultPPK (window 13100) card reader: mode knob one step clockwise 170 200, read
# 240 80; #8 ready lamp, #9 power lamp, #10 data lamp, #11 card-read lamp, #5 card-fault lamp.
# PizmaPult (window 13500) the NV's keys: digits 1 220 210, 2 275 210, 3 330 210, 4 220 265,
# 5 275 265, 6 330 265, 7 220 318, 8 275 318, 9 330 318, 0 275 372; parameter 12 170 372,
# edit A 330 25, edit B 330 78, enter 330 372, start switch 70 440; #2 #3 the active point,
# #30 counting lamp, #31 homing lamp, #38 the start switch. SAU_Pult_1: power 150 30.
# SAU_Pult_2: AP ON 20 30, AT 30 105, GORIZ 90 190, H 270 40, V 270 170, selector one step
# towards APR 170 100, speed set +5 (right click) 385 120; lamps #2 AP, #3 AT, #5 GORIZ, #8 H,
# #10 V (0 lit, -1 dark), #11 the selector (30 HEAD, 150 NV-PB, 180 APR). SAU_Pult_3 #2 #5 #8
# the yaw, bank and pitch channels of the main set.
scenario flight_svo_led.scn
frames 20

print "the card read in: knob at 1, read"
open window 13100
open window 13500
open window 12900
frames 1
expect element PizmaPultPPK #9 == 0          # the NV powered
click PizmaPultPPK 170 200
frames 1
click PizmaPultPPK 240 80
frames 2
expect element PizmaPultPPK #11 == 0         # card read
expect element PizmaPultPPK #5 == -1         # no fault
frames 40

print "the route pointers with the knob at 2: aerodromes 62 and 61, turning points 1 to 6"
click PizmaPultPPK 170 200
frames 1
click PizmaPult 170 372
frames 1
click PizmaPult 330 25
frames 1
# 6 2 6 1
for X Y in 330 265  275 210  330 265  220 210
    click PizmaPult $X $Y
    frames 1
end
click PizmaPult 330 372
frames 2
click PizmaPult 330 78
frames 1
# 0 1 0 6
for X Y in 275 372  220 210  275 372  330 265
    click PizmaPult $X $Y
    frames 1
end
click PizmaPult 330 372
frames 2
for N VALUE in 27 6  26 2  22 6  21 1  16 1  12 0  11 6
    expect element PizmaPult #$N == $VALUE
end

print "the ready test at 5, then the NV started: homing to turning point 1"
for S in 1 2 3
    click PizmaPultPPK 170 200
end
frames 40
expect element PizmaPultPPK #10 == 0         # route data
expect element PizmaPultPPK #8 == 0          # ready
click PizmaPult 70 440
frames 20
expect element PizmaPult #2 == 0
expect element PizmaPult #3 == 1
expect element PizmaPult #31 == 0            # homing

print "the gyro units aligned on the stand: the operate switch's cover open, the switch to"
print "align, the units' 36 V and 115 V breakers off and on; aligned after 240 s (the NV's departure"
print "aerodrome is set), then operate. TabloVolmar_NV_1 #3 aligning, #4 aligned (covers: -1 the"
print "lamp lit); BSKV_Pult #18 failure lamp, #19 mode lamp (0 lit)"
open window 13400
frames 1
click BSKV_Pult 60 20 right
click BSKV_Pult 60 20
for N in 1 2 3
    click azs36_ikv72_$N 10 10
    click azs115_ikv72_$N 10 10
end
frames 2
for N in 1 2 3
    click azs36_ikv72_$N 10 10
    click azs115_ikv72_$N 10 10
end
frames 2
expect element TabloVolmar_NV_1 #3 == -1
seconds 250
expect element TabloVolmar_NV_1 #4 == -1
expect element BSKV_Pult #18 == -1
click BSKV_Pult 60 20
frames 2
expect element TabloVolmar_NV_1 #3 == 0
expect element BSKV_Pult #18 == -1
expect element BSKV_Pult #19 == 0
print "the orthodromic heading set on the runway: the set switch, the knob to the runway's true"
print "course 244.0, the set button until the units show it, the switch back"
expect token 86 == 244.0 0.1                  # the aircraft on the runway course
click BSKV_Pult 260 170
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
    click BSKV_Pult 345 170 right
end
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40
    click BSKV_Pult 345 170
end
frames 1
expect tooltip BSKV_Pult 330 165 "244.00     244.00"
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20
    click BSKV_Pult 190 185
    frames 1
end
click BSKV_Pult 260 170
frames 2
close window 13400

print "the inertial unit aligned: mode 2, warm-up, the start position 55 58.5 N 037 26.6 E typed on"
print "its keypad (1 206 211, 2 264 211, 3 322 211, 4 206 269, 5 264 269, 6 322 269, 7 206 330,"
print "8 264 330, 9 322 330, ENTER 206 392, 0 264 392; 2 before a latitude is north, 6 before a"
print "longitude east), the quick alignment with the service button"
click Kirsa_PUR 320 60 left
frames 1
click Kirsa_PUR 320 60 left
frames 185
click Kirsa_UVI 130 450 left
click Kirsa_UVI 130 450 left
frames 1
click Kirsa_UVI 100 450 left
for X Y in 264 211  264 269  264 269  264 269  264 330  264 269  206 392
    click Kirsa_UVI $X $Y left
end
for X Y in 322 269  264 392  322 211  206 330  264 211  322 269  322 269  206 392
    click Kirsa_UVI $X $Y left
end
frames 1
click Kirsa_UVI 300 140 left
frames 560
click Kirsa_UVI 130 450 left
frames 1
expect element Kirsa_UVI 138 107 == "        00"

print "VOR/DME receiver 2 tuned by the NV: 114.60, beacon 71 (MR) of the departure aerodrome, later 72"
click KursMP_Pult_2 320 90
frames 2
for N VALUE in 2 1  3 1  4 4  5 6  6 0
    expect element KursMP_Pult_2 #$N == $VALUE
end

print "altimeter UVO set from 760 to 757 mm Hg, the aerodrome's 1009 hPa"
expect token 75 == 1013 0.5
for N in 1 2 3 4 5 6
    click UVO 250 250 left
    frames 1
end
expect token 75 == 1009.25 0.01

print "take-off: the stabilizer set, parking brake off, full thrust, rotation past 150 kt, gear up"
event 65706 2750
set simvar "BRAKE PARKING POSITION" 0
event 65820 16383
event 65821 16383
event 65822 16383
event 65823 16383
seconds 35
expect token 61 > 150
event 65762 -5000
seconds 5
event 65762 -3000
seconds 8
expect token 60 == 0
expect element PizmaPult #30 == 0            # counting since the take-off run
event 66079
seconds 10
event 65762 -1500
event 65820 13000
event 65821 13000
event 65822 13000
event 65823 13000
seconds 10
event 65759
seconds 40 until token 61 >= 266            # speed hold taken at about 490 km/h

print "the autopilot from its panels: power, AP ON, speed hold; NV-PB and GORIZ"
click SAU_Pult_1 150 30
frames 2
click SAU_Pult_2 20 30
frames 2
for N in 2 5 8
    expect element SAU_Pult_3 #$N == 0
end
click SAU_Pult_2 270 170
frames 2
expect element SAU_Pult_2 #10 == 0
click SAU_Pult_2 170 100
frames 2
expect element SAU_Pult_2 #11 == 150
click SAU_Pult_2 90 190
frames 2
expect element SAU_Pult_2 #5 == 0
print "the climb in speed hold at about 500 km/h"
seconds 200
expect token 73 == 4800 400
expect token 61 == 268 10

print "the first correction, from MR 30 km behind, in the climb (the NV counts from 220 km/h on the"
print "take-off run, so it starts short by the run before): the key, 10 s of measurement, ENTER"
expect element ISD_2 #5 == 0                 # range below 100 km
print element ISD_2 #4
click PizmaPult 275 425
seconds 10
expect element PizmaPult #33 == 0            # correction under way
expect element PizmaPult #7 == 3             # parameter 3: the measured differences
print "measured ΔZ (row A) and ΔS (row B), hundreds of metres, positions 1 and 2:"
print element PizmaPult #21
print element PizmaPult #22
print element PizmaPult #11
print element PizmaPult #12
click PizmaPult 330 372
frames 3
expect element PizmaPult #33 == -1
expect element PizmaPult #21 == 0
expect element PizmaPult #11 == 0
print "measured again: the position now agrees with the beacon within 100 m"
click PizmaPult 275 425
seconds 10
for N VALUE in 33 0  21 0  22 -1  11 0  12 -1
    expect element PizmaPult #$N == $VALUE
end
click PizmaPult 275 425
frames 3
expect element PizmaPult #33 == -1

print "level at 7200 m in altitude hold (H pressed as the climb passes 7150 m), the autothrottle"
print "holding the speed"
seconds 600 until token 73 >= 7150
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0
click SAU_Pult_2 30 105
frames 2
expect element SAU_Pult_2 #3 == 0
seconds 60
expect token 73 == 7200 200
expect token 61 == 268 10

print "the cruise: the NV flies the legs"
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33
    seconds 60
    expect token 73 == 7200 150
    expect token 61 == 268 10
end

print "the descent 110 km before turning point 4: autothrottle off, idle, speed hold; H pressed as it"
print "passes 760 m"
click SAU_Pult_2 30 105 right
frames 2
expect element SAU_Pult_2 #3 == -1
event 65820 0
event 65821 0
event 65822 0
event 65823 0
click SAU_Pult_2 270 170
frames 2
seconds 1200 until token 73 <= 760
click SAU_Pult_2 270 40
frames 2
expect element SAU_Pult_2 #8 == 0

print "slowing down on the autothrottle: 350 km/h clean, flaps 15 and 30 at 310 km/h, the gear at"
print "260 km/h, landing with flaps 30; the stabilizer trimmed by hand for each"
click SAU_Pult_2 30 105
frames 2
expect element SAU_Pult_2 #3 == 0
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26
    click SAU_Pult_2 350 120 right
    frames 1
end
event 65706 4570
seconds 60
event 65758
event 65706 4180
seconds 40
for N in 1 2 3 4 5 6 7 8
    click SAU_Pult_2 350 120 right
    frames 1
end
event 65758
event 65706 5490
seconds 40
event 66080
for N in 1 2 3 4 5 6 7 8 9 10
    click SAU_Pult_2 350 120 right
    frames 1
end
event 65706 6230
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40
    seconds 10
    expect token 73 == 750 150
end

print "the second correction, from SPB (beacon 72 of the destination) about 50 km ahead"
for N VALUE in 2 1  3 1  4 3  5 4  6 0
    expect element KursMP_Pult_2 #$N == $VALUE
end
expect element ISD_2 #5 == 0                 # range below 100 km
print element ISD_2 #4
click PizmaPult 275 425
seconds 10
expect element PizmaPult #33 == 0            # correction under way
expect element PizmaPult #7 == 3             # parameter 3: the measured differences
print "measured ΔZ (row A) and ΔS (row B), hundreds of metres, positions 1 and 2:"
print element PizmaPult #21
print element PizmaPult #22
print element PizmaPult #11
print element PizmaPult #12
click PizmaPult 330 372
frames 3
expect element PizmaPult #33 == -1
expect element PizmaPult #21 == 0
expect element PizmaPult #11 == 0
print "measured again: the position now agrees with the beacon within 100 m"
click PizmaPult 275 425
seconds 10
for N VALUE in 33 0  21 0  22 -1  11 0  12 -1
    expect element PizmaPult #$N == $VALUE
end
click PizmaPult 275 425
frames 3
expect element PizmaPult #33 == -1

print "then receiver 1 on the ILS of Pulkovo 28L: 113.30 down to 109.10; the course 278 (magnetic)"
for N in 1 2 3 4
    click KursMP_Pult_1 50 190
    click KursMP_Pult_1 295 190
end
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
    click KursMP_ZPU_1 285 95 right
end
click KursMP_ZPU_1 285 95
click KursMP_ZPU_1 285 95
frames 2
for N VALUE in 2 1  3 0  4 9  5 1  6 0
    expect element KursMP_Pult_1 #$N == $VALUE
end
for N VALUE in 4 2  3 7  2 8
    expect element KursMP_ZPU_1 #$N == $VALUE
end

for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22
    seconds 10
    expect token 73 == 750 150
end
expect token 61 == 150 6
expect token 60 == 0
expect element PizmaPult #3 == 6

print "the approach: the selector at APR, then GORIZ and VERTIC pressed until the localiser and"
print "the glide slope are taken; the automatic landing and roll-out to a stop"
clear events
click SAU_Pult_2 170 100
frames 2
expect element SAU_Pult_2 #11 == 180
for N in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127 128 129 130 131 132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149 150 151 152 153 154 155 156 157 158 159 160 161 162 163 164 165 166 167 168 169 170 171 172 173 174 175 176 177 178 179 180 181 182 183 184 185 186 187 188 189 190 191 192 193 194 195 196 197 198 199 200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217 218 219 220 221 222 223 224 225 226 227 228 229 230 231 232 233 234 235 236 237 238 239 240
    seconds 5
    click SAU_Pult_2 90 190
    click SAU_Pult_2 210 190
end
expect event 66064                           # touchdown
expect event 66065                           # below 10 km/h
expect token 60 == 1
set simvar "BRAKE PARKING POSITION" 1
seconds 10
expect token 61 < 5
