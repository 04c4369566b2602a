# The load panel's fuel rows start from the host's tanks: the tip tanks hold 2277.65 gallons
# each (6921.6 kg at 0.8028 kg/l), and one raise click adds 10 kg to them instead of setting a
# full tank to the row's 100 kg minimum.
open window 11600
frames 20
expect element Load_Panel 160 224 == 6921.6 0.1
expect element Load_Panel 160 224 == "  6922"
expect element Load_Panel 160 254 == 8075.4 0.1
click Load_Panel 230 228 left
frames 2
expect simvar "FUEL TANK LEFT TIP QUANTITY" > 2270 gallon
expect simvar "FUEL TANK RIGHT TIP QUANTITY" > 2270 gallon
expect element Load_Panel 160 224 == 6931.6 0.5
