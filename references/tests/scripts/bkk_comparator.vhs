# The bank comparison unit as the crew sees it: the bank-limit lamps of TabloVolmar_2 (#9 left,
# #14 right; a cover -1 is a lit lamp) need two good central verticals; the comparator's test
# switch BKK_Test lights Tablo_bkk and Tablo_bsg; its switch AZS_BKK_vkl off lights BKK-off (#11).
# At start the verticals are tumbled by their seeded errors: left and right agree with each
# other, the control vertical with neither, so the comparator flags the control vertical and
# two good ones remain.
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12000
open window 13400
seconds 2
set token 79 35
frames 2
expect element TabloVolmar_2 #9 == -1
expect element TabloVolmar_2 #14 == 0
set token 79 -35
frames 2
expect element TabloVolmar_2 #9 == 0
expect element TabloVolmar_2 #14 == -1

# The left vertical off: only the right one is good, and the bank-limit lamps go dark.
click AZS_CGV_Left 10 10
frames 2
expect element TabloVolmar_2 #14 == 0
click AZS_CGV_Left 10 10
frames 2
expect element TabloVolmar_2 #14 == -1

# Caging the control vertical (Arret_CGV_K) stops the comparison and clears its flags: three
# good verticals, and the left one off no longer darkens the lamps while the cage holds.
click Arret_CGV_K 10 10
frames 1
click AZS_CGV_Left 10 10
frames 2
expect element TabloVolmar_2 #14 == -1
click AZS_CGV_Left 10 10
seconds 2
release token 79

# The test switch under its cover: up lights both lamps, release darkens them.
expect element Tablo_bkk #2 == -1
expect element Tablo_bsg #2 == -1
click BKK_Test 10 10
expect element BKK_Test #1 == -1
click BKK_Test 10 10 right
click BKK_Test 10 10
frames 2
expect element BKK_Test #1 == 1
expect element Tablo_bkk #2 == 0
expect element Tablo_bsg #2 == 0
click BKK_Test 10 10 release
frames 2
expect element BKK_Test #1 == -1
expect element Tablo_bkk #2 == -1
expect element Tablo_bsg #2 == -1
click BKK_Test 10 80
frames 2
expect element BKK_Test #1 == 0
expect element Tablo_bkk #2 == 0
expect element Tablo_bsg #2 == -1
click BKK_Test 10 80 release

# The comparator switched off: BKK-off lights, and the test no longer lights Tablo_bkk.
expect element TabloVolmar_2 #11 == 0
click AZS_BKK_vkl 10 10 right
click AZS_BKK_vkl 10 10
frames 2
expect element TabloVolmar_2 #11 == -1
click BKK_Test 10 10
frames 2
expect element Tablo_bkk #2 == -1
expect element Tablo_bsg #2 == 0
click BKK_Test 10 10 release
# Closing its cover switches it on again.
click AZS_BKK_vkl 10 10 right
frames 2
expect element TabloVolmar_2 #11 == 0
