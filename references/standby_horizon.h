// The standby attitude indicator AGR-72: its gauge AGR_72 (card, horizon bar, pitch knob,
// failure flag; the cage button and the knob's two areas) and the three named variables that
// animate it in the virtual cockpit.
//
// Step:   start routine 20 (agr72_start: ensures the named variables), tick step 25
//         (agr72_update).
// Reads:  the standby horizon's vertical of references/gyro_verticals.h (agr.shown_bank,
//         agr_display_pitch, agr_knob, agr_flag).
// Writes: agr_sprite_y; the named variables agr72_sprite_y (horizon bar offset, pixels),
//         agr72_sprite_z (bank, degrees) and agb_blenk (failure flag); the gauge AGR_72, whose
//         mouse handlers write agr_caged with agr_cage_timer and agr_knob.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

// Ids of the three named variables (named_var_none until the start routine ran).
extern int32_t agr72_sprite_y_id;
extern int32_t agr72_sprite_z_id;
extern int32_t agb_blenk_id;

// Start routine 20.
void agr72_start();
// Tick step 25.
void agr72_update();

// Mouse handlers of AGR_72.
int32_t HOSTAPI agr_cage_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI agr_knob_down_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI agr_knob_up_click(const PixelPoint* point, uint32_t flags);
