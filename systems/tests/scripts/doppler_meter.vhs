# The Doppler meter as the crew sees it on diss_ind_w_us: ground speed in four drums (#2 units to
# #5 thousands), drift in three (#6 tens, #7 units, #8 tenths) with the point #9, the sign arrows
# #10 left and #11 right, and the lamps #12 mode, #13 sea, #14 failure (0 lit, -1 dark).
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12500
seconds 2

# Eastbound cruise: ground velocity north 0, east 300 km/h (273.4 ft/s) on a true heading of 80:
# 300 km/h, drift 10 right.
set token 554 0
set token 555 273.41
set token 86 80
frames 2
expect element diss_ind_w_us #5 == 0
expect element diss_ind_w_us #4 == 3
expect element diss_ind_w_us #3 == 0
expect element diss_ind_w_us #2 == 0
expect element diss_ind_w_us #6 == 1
expect element diss_ind_w_us #7 == 0
expect element diss_ind_w_us #8 == 0
expect element diss_ind_w_us #9 == 0
expect element diss_ind_w_us #11 == 0
expect element diss_ind_w_us #10 == -1
expect element diss_ind_w_us #14 == -1
expect element diss_ind_w_us #12 == 0

# Westbound (east -300 km/h) on 270: no drift, neither arrow.
set token 555 -273.41
set token 86 270
frames 2
expect element diss_ind_w_us #4 == 3
expect element diss_ind_w_us #6 == 0
expect element diss_ind_w_us #7 == 0
expect element diss_ind_w_us #8 == 0
expect element diss_ind_w_us #10 == -1
expect element diss_ind_w_us #11 == -1

# Drift of -0.05 lights no arrow, -0.1 (and a little more) the left one.
set token 86 270.05
frames 2
expect element diss_ind_w_us #10 == -1
expect element diss_ind_w_us #11 == -1
set token 86 270.11
frames 2
expect element diss_ind_w_us #10 == 0
expect element diss_ind_w_us #8 == 1

# Just below 180 km/h (164.04 ft/s north) there is no valid data: zeros and the failure lamp;
# at 181 km/h (164.96 ft/s) it is valid again.
set token 555 0
set token 86 0
set token 554 164.04
frames 2
expect element diss_ind_w_us #4 == 0
expect element diss_ind_w_us #3 == 0
expect element diss_ind_w_us #2 == 0
expect element diss_ind_w_us #14 == 0
set token 554 164.96
frames 2
expect element diss_ind_w_us #4 == 1
expect element diss_ind_w_us #3 == 8
expect element diss_ind_w_us #2 == 1
expect element diss_ind_w_us #14 == -1

# The mode switch: test shows 947 and 1.0 right with the failure lamp; standby no data.
click AZS_DISS_Rezim 10 50
frames 2
expect element diss_ind_w_us #5 == 0
expect element diss_ind_w_us #4 == 9
expect element diss_ind_w_us #3 == 4
expect element diss_ind_w_us #2 == 7
expect element diss_ind_w_us #7 == 1
expect element diss_ind_w_us #8 == 0
expect element diss_ind_w_us #11 == 0
expect element diss_ind_w_us #14 == 0
expect element diss_ind_w_us #12 == -1
click AZS_DISS_Rezim 10 27
frames 2
expect element diss_ind_w_us #2 == 0
expect element diss_ind_w_us #14 == 0
expect element diss_ind_w_us #12 == 0
click AZS_DISS_Rezim 10 5
frames 2
expect element diss_ind_w_us #2 == 1
expect element diss_ind_w_us #14 == -1

# The indicator's own mode button goes to test and back.
click diss_ind_w_us 120 220
frames 2
expect element diss_ind_w_us #2 == 7
click diss_ind_w_us 120 220
frames 2
expect element diss_ind_w_us #2 == 1

# Land/sea from the indicator and from the switch AZS_DISS_SushaMore.
expect element diss_ind_w_us #13 == -1
click diss_ind_w_us 280 220
frames 2
expect element diss_ind_w_us #13 == 0
expect element AZS_DISS_SushaMore #1 == 0
click AZS_DISS_SushaMore 10 10
frames 2
expect element diss_ind_w_us #13 == -1

# The lamp test holds while the button is held and ends when the mouse leaves.
click diss_ind_w_us 440 220
frames 2
expect element diss_ind_w_us #10 == 0
expect element diss_ind_w_us #11 == 0
expect element diss_ind_w_us #14 == 0
click diss_ind_w_us 440 220 repeat
frames 2
expect element diss_ind_w_us #14 == 0
click diss_ind_w_us 440 220 leave
frames 2
expect element diss_ind_w_us #14 == -1
expect element diss_ind_w_us #10 == -1

# The breaker AZS27_DISS open: the indicator is dark, every drum blank (10).
click AZS27_DISS 10 10
frames 2
expect element diss_ind_w_us #2 == 10
expect element diss_ind_w_us #5 == 10
expect element diss_ind_w_us #8 == 10
expect element diss_ind_w_us #9 == -1
expect element diss_ind_w_us #12 == -1
expect element diss_ind_w_us #14 == -1
click AZS27_DISS 10 10
frames 2
expect element diss_ind_w_us #2 == 1
