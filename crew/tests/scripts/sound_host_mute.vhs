# With [sound] sound_on = 1 (the shipped settings) the module keeps the host's own cockpit
# sounds off: event 66478 with 0 every frame.
frames 3
expect event 66478 0
clear events
frames 1
expect event 66478 0
