# The host's own mechanics with the real main module loaded: quantities, panel windows,
# views, events and keys. Runs in any world: every quantity it checks is set here.

frames 18
print windows

# Tokens: a script's value wins over the world's until released.
set token 61 250
expect token 61 == 250
set token 23 0x1852
expect token 23 == 0x1852

# Simulation variables in the units asked for.
set simvar "FUEL TANK CENTER QUANTITY" 1000 gallon
expect simvar "FUEL TANK CENTER QUANTITY" == 3785.41 0.01 liters
expect simvar "FUEL TANK CENTER QUANTITY" == 1000 0.001 Gallons

# Named variables are host-wide; a script may create one as another add-on would.
set namedvar spoil_tr_pos 42
expect namedvar spoil_tr_pos == 42

# Panel windows: the window events of the module's buttons, and the script's own commands.
clear events
expect window 12300 closed
event 66507 12300
expect window 12300 open
event 66506 12300
expect window 12300 closed
open window 13600
expect window 13600 open
close window 13600
expect window 13600 closed
expect event 66507 12300
expect event 66506
expect no-event 66508
frames 2

# Views: the virtual cockpit has its own instances of the gauges.
view 2
frames 2
view 1
frames 2

# Keys: the module's hook never withholds Scroll Lock; while its entry mode (switched by Scroll
# Lock) is on, the keypad is withheld, and once it is off a key passes to the simulator.
key SCROLLLOCK
expect key-passed 70
key KP0 press
expect key-withheld 82
key KP0 release
expect key-passed 82
key SCROLLLOCK
key KP0
expect key-passed 82
expect event RUDDER_LEFT

print token 61
print events
