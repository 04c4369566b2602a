# The air data test button ContrSVS: pressed, the self-test runs and the button shows it; the
# test ends 18 frames after the last click, and holding the button keeps it running.
scenario ../../../standalone_host/world/data/demo_cruise.scn
open window 12000
seconds 1
expect element ContrSVS #1 == 0
click ContrSVS 10 10
frames 1
expect element ContrSVS #1 == 1
frames 16
expect element ContrSVS #1 == 1
frames 1
expect element ContrSVS #1 == 0

# Held: every repeat restarts the 18 frames.
click ContrSVS 10 10
frames 10
click ContrSVS 10 10 repeat
frames 10
click ContrSVS 10 10 repeat
frames 17
expect element ContrSVS #1 == 1
frames 1
expect element ContrSVS #1 == 0
