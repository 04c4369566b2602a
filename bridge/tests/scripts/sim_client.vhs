# The module's client connection: the host's spoiler toggle reaches the module's dispatch, and
# pressed twice it returns the lever to 0 %; after saving a flight under the host's
# previous-flight name and under another name the module still ticks (which of the two is
# handed on to the state files is checked at the dispatch by the client's unit tests).
frames 20
clear events
event SPOILERS_TOGGLE
frames 1
expect namedvar spoil_tr_pos == 100
expect event 65786 10035
clear events
event SPOILERS_TOGGLE
frames 1
expect namedvar spoil_tr_pos == 0
expect event 65786 0
save flight "Previous Flight.FLT"
save flight "Leg2.FLT"
frames 2
set token 65 2560
frames 1
expect namedvar vr75_str == 10
