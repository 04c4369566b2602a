// Angle-of-attack and load-factor indicator AUASP: the pointer, the critical-angle sector that
// follows the critical angle by Mach and flaps, the load-factor needle, the self-test, and the
// critical-angle and overload warnings with their lamp and bell.
//
// Step:   start routine 23 (named variables), tick step 29.
// Reads:  sens_on_ground, sens_aoa, sens_load_factor, sens_mach, sens_flaps, sens_tick,
//         sens_doors_closed (bridge/sensor_layer, tick step 3); bus27_main, bus27_backup, bus115
//         (core/power_supply, tick step 4); the test switch AZS_AUASP_Test (core/switch_states,
//         between frames); ap_vert_mode (autopilot/autopilot_laws, tick step 7).
// Writes: the variables below (the autopilot reads aoa_warning, aoa_warning_long; the sound
//         auasp_bell); the named variables "uap_sektor_pos", "uap_alfa", "uap_p", "uap_lamp";
//         the gauge AUASP.
#pragma once

#include <cstdint>

extern int32_t auasp_test;        // self-test latched by the test switch
extern int32_t auasp_powered;     // 27 V on either bus
extern int32_t aoa_vane_ok;       // the vane gives a signal: 115 V and in the air
extern double aoa_critical;       // deg, critical angle of attack (target of the sector)
extern double aoa_sector;         // deg, position of the critical-angle sector
extern double aoa_pointer;        // deg, angle-of-attack pointer
extern double auasp_load;         // g, load factor shown
extern int32_t aoa_warning;       // the pointer is at or past the sector
extern int32_t overload_warning;  // load factor above 1.3 for more than 9 frames
extern int32_t aoa_warning_long;  // aoa_warning has lasted more than 18 frames (54 in modes 5, 6)
extern int32_t auasp_blink;       // blink phase of the warning lamp
extern int32_t auasp_lamp;        // warning lamp
extern int32_t auasp_bell;        // warning for the bell
extern int32_t auasp_overload_count;
extern int32_t auasp_warning_count;

// Start routine 23.
void auasp_start();
// Tick step 29.
void auasp_update();
