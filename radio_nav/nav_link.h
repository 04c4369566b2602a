// The navigation-source link and the cockpit's named variables: the values the two inertial
// units publish, bound by name; the source selector tumbler_I1_NV_I2 that feeds the autopilot's
// NV-PB steering from an inertial unit or the NV; the spoiler sections and their motion; the
// lighting, sign and weather-radar switches mirrored between the 2D panels and the virtual
// cockpit's named variables, the landing-light events, the total-fuel needle, the engine
// instruments and the mirror of the autopilot's navigation selector.
//
// Step:   start routine 6 (nav_link_start), tick step 10 (nav_link_update); nav_link_stop in the
//         module stop.
// Reads:  Kirsa_N1_GOT, _LBU, _LBU_DIF, _PU_DELTA and the same of Kirsa_N2_ (published by the
//         inertial units' modules, bound by name every tick until bound); nav_source
//         (core/switch_states, clicks on tumbler_I1_NV_I2); nv_working, nv_z, nv_lateral_speed,
//         nv_s, nv_zpu (nav_computer/nv_computer, step 16 of the last frame); voted_heading
//         (references/gyro_units, step 15 of the last frame); diss_drift (systems/air_data,
//         step 9); sens_gear_2, sens_aileron_pos, sens_on_ground (bridge/sensor_layer, step 3);
//         spoiler_lever (core/spoiler_lever, its lever gauge and the joystick, step 6);
//         bus27_main, bus27_backup (core/power_supply, step 4); azs_osv_kil, AzsAvarOsvTrap and
//         its cover (core/switch_states, panel clicks); the tank masses mass_* (systems/
//         fuel_system, step 17 of the last frame); nav_key (autopilot/autopilot_laws); host
//         tokens 368, 369, 619 (beacon, taxi and navigation lights) and the engines' N1, N2 and
//         exhaust temperatures; the virtual cockpit's named variables below.
// Writes: the steering outputs nav_steer_*; the kept inertial-unit values kirsa_*; the mirrored
//         switch states; nav_key from "sau_pult_nav_key"; host events 66059/66060 every tick,
//         66239, 66240, 66379 when the virtual cockpit or the 2D panel turns the host's light;
//         the named variables below; the published booleans Kirsa_SAWE_PR, Kirsa_READ_PR; the
//         gauges PultVykl_L, PultVykl_R; its saved-state slots (nav_link_state_slots:
//         nav_steer_valid).
#pragma once

#include <cstdint>

// nav_source: the position of tumbler_I1_NV_I2.
inline constexpr int32_t nav_source_inertial_1 = 2;  // upper: the first inertial unit
inline constexpr int32_t nav_source_nv = 1;          // middle: the NV
inline constexpr int32_t nav_source_inertial_2 = 0;  // lower: the second inertial unit

// The kept values of the inertial units, [1] the first unit, [2] the second ([0] unused).
inline constexpr int kirsa_unit_slots = 3;
extern int32_t kirsa_got[kirsa_unit_slots];         // the unit navigates
extern double kirsa_lbu[kirsa_unit_slots];          // m, cross-track deviation, right positive
extern double kirsa_lbu_rate[kirsa_unit_slots];     // km/h, cross-track speed
extern double kirsa_track_error[kirsa_unit_slots];  // deg, track less desired track

// Steering outputs, rewritten every tick (the autopilot's NV-PB law and the gyro units read
// them).
extern int32_t nav_steer_valid;
extern double nav_steer_z;       // m, right positive
extern double nav_steer_z_rate;  // km/h
extern double nav_steer_s;       // m, along track (0 from an inertial unit)
extern double nav_steer_track;   // deg 0..360, desired track

// Published at start, never set here.
extern int32_t kirsa_sawe_pr;
extern int32_t kirsa_read_pr;

// Mirrored switches of the lighting panels PultVykl_L and PultVykl_R (0/1; another writer of
// their named variables may leave another integer). azs_osv_kil and the emergency light
// AzsAvarOsvTrap with its cover are core's switch states.
extern int32_t azs_osv_trap;        // cabin lights
extern int32_t key_rsbn_opozn;      // RSBN identification
extern int32_t key_no_smoking;
extern int32_t key_zast_remni;      // fasten belts
extern int32_t key_nose_light;
extern int32_t key_center_light;
extern int32_t key_taxi_light;      // host state: taken from token 369 every tick
extern int32_t key_nose_light_vyp;  // nose light extended
extern int32_t key_groza_1;         // weather radar
extern int32_t key_groza_2;
extern int32_t key_groza_3;
extern int32_t key_ukv_1;           // VHF sets
extern int32_t key_ukv_2;
extern int32_t key_ano;             // host state: navigation lights, token 619
extern int32_t key_majak;           // host state: beacon light, token 368

// Landing lamps of this tick: F (nose) and R (centre, with the gear down).
extern int32_t landing_lamp_f;
extern int32_t landing_lamp_r;

// Spoiler deflections, percent 0..100, kept between ticks.
extern double spoiler_center;
extern double spoiler_left_a;
extern double spoiler_right_a;
extern double spoiler_left_bcd;   // sections B, C, D of the left wing move together
extern double spoiler_right_bcd;

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable nav_link_state_slots;

// Start routine 6: the "bool" units, the two published booleans, every named variable of the
// link, the first reading of "sau_pult_nav_key"; the kept inertial-unit values zeroed.
void nav_link_start();
// Tick step 10.
void nav_link_update();
// Module stop: withdraws the two published names and lets go of the inertial units' bindings
// (the units' own publications stay theirs).
void nav_link_stop();
