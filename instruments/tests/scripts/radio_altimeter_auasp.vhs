# Radio altimeter 1 powered on the ground: the needle comes down from 850 m as the set warms up
# and settles at 0 with the antenna offset taken; the decision-height knob; the angle-of-attack
# indicator's self-test.
# The quick start switches the set on.
frames 20
expect namedvar rv_a031_num1_str == 850
frames 1100
expect namedvar rv_a031_num1_str == 0 0.01
expect namedvar rv_a031_num1_blenk == 0
expect element RV_5M_1 #6 == 0
expect element RV_5M_1 #5 == -1

# Decision height 200 m: ten clicks down to 100 m, one more to 97.5, up again to 100.
for N in 1 2 3 4 5 6 7 8 9 10
    click RV_5M_1 240 260 left
end
frames 1
expect namedvar rv_a031_num1_ind == 100
click RV_5M_1 240 260 left
frames 1
expect namedvar rv_a031_num1_ind == 97.5
click RV_5M_1 280 260 left
frames 1
expect namedvar rv_a031_num1_ind == 100
expect element RV_5M_1 #2 == -114.70588 0.001

# The self-test: cover open, the switch down; it stays latched after the spring returns it.
click AZS_AUASP_Test 10 10 right
click AZS_AUASP_Test 10 80 left
frames 3
click AZS_AUASP_Test 10 80 release
frames 20
expect namedvar uap_alfa == 13
expect namedvar uap_p == 1.5
expect element AUASP #5 == -22.5
# Up: the test ends and the pointer shows the vane, without a signal on the ground.
click AZS_AUASP_Test 10 10 left
frames 3
expect namedvar uap_alfa == 2
