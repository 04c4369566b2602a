# Cruise in the flight model: trimmed straight and level at FL350, then a bank commanded with
# the aileron axis turns the aircraft right and back-pressure on the elevator makes it climb.
scenario ../../world/data/demo_cruise.scn
seconds 60
expect token 73 == 10650 100        # altitude held within 100 m by the trim alone
expect token 86 == 100 5            # true heading held within 5 degrees
expect token 79 == 0 2              # wings level
expect token 60 == 0                # in the air

# Roll right (negative aileron rolls right), then neutral: the aircraft keeps a bank and turns.
event 65695 -6000
seconds 3
event 65695 0
expect token 79 < -3                # banked right (bank is positive to the left)
seconds 60
expect token 86 > 110               # the heading has moved right

# Elevator up (negative): nose up and climbing.
event 65762 -4900
seconds 10
expect token 77 < -5                # pitch nose up (negative pitch is nose up)
expect token 65 > 0                 # vertical speed up
expect token 73 > 10700
