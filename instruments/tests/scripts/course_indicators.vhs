# The course indicators: the switch areas turn their pointers and labels; with no receiver
# usable the needles rest where they were.
frames 2
expect element IKU #9 == -60
expect element IKU #8 == 9
for GAUGE in IKU IKU_2P
    click $GAUGE 30 280 left
    frames 1
    expect element $GAUGE #4 == 45
    expect element $GAUGE #6 == 2
    click $GAUGE 250 280 left
    frames 1
    expect element $GAUGE #5 == 135
    expect element $GAUGE #7 == 3
end
expect namedvar iku_left_key == 1
expect namedvar iku_right_key == 1
expect namedvar iku_str_1_pos == 30

