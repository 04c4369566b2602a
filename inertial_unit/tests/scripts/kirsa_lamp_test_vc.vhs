# The mode panel's lamp test lasts 18 frames in the virtual cockpit too, where Kirsa_PUR is
# served twice per frame (in the view and in the unit's open window): lit for 18 frames after
# the click, out on the 19th. The two lamps at 136,53 and 108,91 show only the test.
view 2
expect window 13700 open
set token 753 27
frames 2
click Kirsa_PUR 320 60 left
frames 2
expect element Kirsa_PUR 136 53 == 0
click Kirsa_PUR 60 90 left
frames 1
expect element Kirsa_PUR 136 53 == 1
frames 17
expect element Kirsa_PUR 136 53 == 1
expect element Kirsa_PUR 108 91 == 1
frames 1
expect element Kirsa_PUR 136 53 == 0
expect element Kirsa_PUR 108 91 == 0
