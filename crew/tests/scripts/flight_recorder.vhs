# The flight data recorder from its panel: both power switches on, and with the aircraft
# faster than the minimum a line goes into Volmar_MSRP/msrp.txt; near the ground and fast, six
# lines a second. Switching both off closes the file with its three header lines first.
set token 753 28
set token 61 300
view 2
# The radio altimeter warms up first (it reads 3000 m, failed, until its needle is below 830 m).
frames 1000
click msrp_pult 30 40
frames 18
expect element msrp_pult #6 == -1
click msrp_pult 90 40
seconds 10
click msrp_pult 30 40
click msrp_pult 90 40
frames 1
expect file $DOCUMENTS/Volmar_MSRP/msrp.txt contains el_time
expect file $DOCUMENTS/Volmar_MSRP/msrp.txt contains HH:MM:SS
expect file $DOCUMENTS/Volmar_MSRP/msrp.txt lines >= 60
expect file $DOCUMENTS/Volmar_MSRP/msrp.txt lines <= 66
# The digit wheels name the file when msrp_one_file is 0; the header carries them: a click on
# the upper half raises a wheel, on the lower half lowers it (0 wraps to 9).
click msrp_pult 30 125
click msrp_pult 70 150
expect element msrp_pult #8 == 1
expect element msrp_pult #9 == 9
