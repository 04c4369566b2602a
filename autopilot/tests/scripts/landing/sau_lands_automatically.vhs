# The automatic landing on Sheremetyevo 24L in smooth air (sau_autoland.inc): touchdown at a
# sink rate below 2 m/s, the roll-out within 10 m of the centreline, the stop.
scenario ../sau_approach_24l.scn
include sau_autoland.inc
