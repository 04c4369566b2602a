# A card with a missing separator: the fault lamp instead of the card-read lamp, for 36 frames.
frames 20
open window 13100
frames 1
click PizmaPultPPK 170 200
click PizmaPultPPK 240 80
frames 2
expect element PizmaPultPPK #5 == 0          # fault lamp
expect element PizmaPultPPK #11 == -1        # card-read lamp dark
frames 36
expect element PizmaPultPPK #5 == -1
