# The flight data recorder switched on from its panel msrp_pult (window 340): both power
# switches. Run before a flight's own script, so that the recorder records the whole flight into
# Volmar_MSRP/msrp.txt of the documents folder.
open window 340
click msrp_pult 30 40
click msrp_pult 90 40
close window 340
