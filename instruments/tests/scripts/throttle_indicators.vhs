# The throttle-position indicators IP-33 and the throttle quadrant in their window: a running
# engine's throttle on its needle and named variable, a stopped engine at idle, and the
# quadrant's lever areas sending the host's own lever events.
open window 13625
frames 2

# Every engine runs at idle: the four needles at 150 (#3, #4 of IP_33_12 are engines 2 and 1;
# #2, #3 of IP_33_34 engines 4 and 3).
for GAUGE N in IP_33_12 3  IP_33_12 4  IP_33_34 2  IP_33_34 3
    expect element $GAUGE #$N == 150
end

# Throttle 0.5 on engine 2: published 56.5, needle 262. Stopped: 0 and 150.
set token 568 0.5
frames 2
expect namedvar ip33_12_str_2 == 56.5
expect element IP_33_12 #3 == 262
expect namedvar ip33_12_str_1 == 0
set token 896 0
frames 2
expect namedvar ip33_12_str_2 == 0
expect element IP_33_12 #3 == 150
release token 896
release token 568

# Engine 3 at full throttle: 113 and 374.
set token 578 1
frames 2
expect namedvar ip33_34_str_3 == 113
expect element IP_33_34 #3 == 374
expect namedvar ip33_34_str_4 == 0

# The four lever areas carry the host's own events; the window button closes the quadrant.
clear events
for X EVENT in 30 66494  90 66495  130 66496  180 66497
    click RUD $X 200
    expect event $EVENT
end
click RUD 240 240
frames 1
expect window 13625 closed
