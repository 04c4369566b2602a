# Run with the module SpoilerPreset loaded before the main module: spoil_tr_pos holds 50 % when
# the main module starts. In the air, after the first frame the lever and spoil_tr_pos show 50
# and the spoilers are commanded to 50 × 100.35.
set token 60 0
frames 1
expect namedvar spoil_tr_pos == 50
expect event 65786 5017
