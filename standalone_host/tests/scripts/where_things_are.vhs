# Where things are: the listings a user reads before writing a script. print gauges lists the
# gauges of the current view and of every window with their places; print areas a gauge's
# mouse areas with their boxes, cursors, flags and tooltips; print elements its elements with
# their kinds, places and values now. A gauge that is not served shows no values, and its
# elements cannot be expected.
frames 1
print gauges
print areas UVO
print elements UVO

# The load panel is in window 11600: listed before and after the window opens.
print elements Load_Panel
open window 11600
frames 1
print areas Load_Panel
print elements Load_Panel
expect window 11600 open

# A table of cases over the breakers of the power and test panel.
open window 12600
frames 1
print elements AZS_Test_1
for GAUGE in AZS_Test_1 AZS_Test_2 AZS_Test_3
    expect element $GAUGE #1 == 2
    print element $GAUGE #1
end
close window 12600
frames 1
print element AZS_Test_1 #1
