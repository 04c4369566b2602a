// The NV navigation computer: the route table read from the punched card, dead reckoning from
// the heading system and the Doppler meter, the legs of the route in great-circle coordinates
// (S along, Z across), the lead turn, homing, the aerodrome zones and the automatic choice of
// the correction beacon, the correction from radio fixes, the landing pattern, and the steering
// data of the active leg.
//
// Step:   tick step 16 (nv_update).
// Reads:  bus27_main, bus27_backup, bus115 (core/power_supply, step 4); azs200_pizma_pult,
//         azs200_pizma_cvm, nav_source, diss_mode (core/switch_states, panel clicks);
//         realism_level (core/lifecycle); sens_* (bridge/sensor_layer, step 3); voted_heading,
//         ikv_operating, ikv_valid (references/gyro_units, step 15); diss_w, diss_drift,
//         air_data_ok (systems/air_data, step 9); ap_lat_mode (autopilot/autopilot_laws, step 7);
//         nv_mode, nv_card_read_req and the approach-pattern panel's switches, digits and
//         requests (nav_computer/card_reader_panel, panel clicks); the input panel's start
//         switch and selected entry (pvi_start_switch, pvi_entry; nav_computer/pvi_panel, step
//         35 of the last frame) and the orders it writes here (nv_correction, nv_counting,
//         nv_direct, the pointers). All of them are gathered into nv_in at the start of the update
//         (nv_read_inputs), with rsbn_power, sdk67_power, sd67_power (radio_nav/radio_power,
//         step 11), vor_valid (radio_nav/kurs_mp), dme_valid, vor_radial_true, dme_ground_range
//         (radio_nav/dme), all of step 11, the receivers' frequencies sens_nav_freq_1/2
//         (bridge/sensor_layer, step 3), and rsbn_valid, rsbn_azimuth, rsbn_range
//         (radio_nav/rsbn, step 12); the heading knob's mode is taken there as its system lands.
// Writes: the variables below; ppk_read_count / ppk_fault_count (card reader panel); the
//         punched card is read (Gauges/pizma_cfg/pizma.txt) only on a read request; at the end
//         of the route ap_lat_mode drops to 1 and sau_failure_event is raised
//         (autopilot/control_panels); its saved-state slots (nv_computer_state_slots).
#pragma once

#include <cstdint>

#include "nav_computer/card_reader.h"

// One entry of the route table: packed latitude and longitude and four parameters whose
// meaning depends on the entry number (the card reader's own record).
using NvRouteEntry = CardEntry;
static_assert(sizeof(NvRouteEntry) == 24, "six signed 32-bit fields, as the route file holds them");

inline constexpr int32_t nv_route_entries = card_route_entries;  // 92
inline constexpr int32_t nv_present_position = 0;  // entry 0: the NV's present position
inline constexpr int32_t nv_first_turning_point = 1;
inline constexpr int32_t nv_last_turning_point = 53;
inline constexpr int32_t nv_first_aerodrome = 60;
inline constexpr int32_t nv_last_aerodrome = 68;
inline constexpr int32_t nv_first_beacon = 70;
inline constexpr int32_t nv_last_beacon = 79;

// Entries 0..91: present position, turning points, aerodromes, correction beacons, RDS zones.
extern NvRouteEntry nv_route[nv_route_entries];
// The display entry (entry 92 of the input panel): Z/100 (pattern Y/100), S/100 (pattern
// X/100), ZPU × 10, leg length/100, ΔZ/100, ΔS/100.
extern NvRouteEntry nv_display;

// What the NV takes from the other systems each update.
struct NvInputs {
    int32_t bus27_main, bus27_backup, bus115;
    int32_t breaker_pult, breaker_cvm;  // azs200_pizma_pult, azs200_pizma_cvm
    int32_t realism_level;              // 1 or 2
    double heading;                     // deg true: the gyro heading (voted_heading)
    int32_t gyro_ready[3];              // ikv_operating of the three units
    int32_t gyro_agree[3];              // ikv_valid: the three heading-agreement flags
    double w_kmh;                       // diss_w
    double drift_deg;                   // diss_drift
    int32_t diss_mode;                  // 2 = work
    int32_t air_data_ok;
    int32_t radio_power[3];             // rsbn_power, sdk67_power, sd67_power
    int32_t rsbn_valid;
    double rsbn_azimuth, rsbn_range;    // deg true from the beacon, m
    int32_t vor_valid[2], dme_valid[2]; // receivers 1 and 2
    double vor_radial_true[2], dme_ground_range[2];
    int32_t nav_freq[2];                // their frequencies: sens_nav_freq_1/2 (1340 for 113.40)
    double latitude, longitude;         // sens_latitude, sens_longitude
    int32_t on_ground;
    double speed_long_kmh, ias_kmh, radio_height_m, sim_rate;
    int32_t time_advanced;
    int32_t tick;
    int32_t ap_lat_mode;                // 3 = NV-PB navigation
    int32_t heading_knob_mode;
    int32_t nav_source;                 // 1 = NV
};
extern NvInputs nv_in;

// Route pointers.
extern int32_t nv_first_point;
extern int32_t nv_last_point;
extern int32_t nv_dep_aerodrome;   // 60..68, or 0
extern int32_t nv_dest_aerodrome;  // 60..68, or 0
extern uint8_t nv_active_point;
extern int32_t nv_corr_beacon;     // 70..79, or 0

// Leg state (m, deg, km/h).
extern double nv_s;             // along track, negative before the leg's end point
extern double nv_z;             // cross track, positive to the right
extern double nv_zpu;           // desired track angle
extern double nv_zpu_back;      // course from the leg's end point back along the leg
extern double nv_leg_length;
extern double nv_next_zpu;
extern double nv_next_s;
extern double nv_next_z;
extern double nv_lateral_speed; // W·sin α
extern double nv_lur;           // lead-turn distance
extern double nv_map_angle;     // accumulated convergence of meridians, shared with the gyro units
extern double nv_w;             // Doppler ground speed and drift as copied this update
extern double nv_drift;

// Flags.
extern int32_t nv_powered;           // the NV is supplied and its breakers are closed
extern int32_t nv_supply;
extern int32_t nv_no_dep_aerodrome;  // the departure aerodrome is missing
extern int32_t nv_dep_valid;         // the departure aerodrome is set (the heading system reads it)
extern int32_t nv_ready;
extern int32_t nv_not_ready_lamp;
extern int32_t nv_route_data_ok;
extern int32_t nv_heading_ok;
extern int32_t nv_working;           // the NV flies the route
extern int32_t nv_counting;          // dead reckoning runs
extern int32_t nv_direct;            // homing straight to the active point
extern int32_t nv_direct_pending;
extern int32_t nv_leg_switch;
extern int32_t nv_leg_switched;      // raised on every change of leg (the gyro units read it)
extern int32_t nv_route_end_a;       // the route has no leg to go on to
extern int32_t nv_route_end_b;       // the last point without an armed pattern
extern int32_t nv_near_dep;
extern int32_t nv_near_dest;
extern int32_t nv_aerodrome_zone;
extern int32_t nv_left_dep;
extern int32_t nv_zone_seen;
extern int32_t nv_ppm_near;          // a turning point is near
extern int32_t nv_ppm_lamp;
extern int32_t nv_correction;        // a position correction is under way
extern int32_t nv_card_fault;
extern int32_t nv_entry_lock;        // the input panel's entries are locked (knob not at 2)
extern int32_t nv_ground_latch;      // on the ground at low speed: counting waits for the take-off run

// Correction state.
extern double nv_tune_nav_mhz;       // −1 when none
extern double nv_tune_rsbn_channel;  // −1 when none
extern double nv_beacon_variation;
extern uint8_t nv_corr_beacon_tuned;
extern int32_t nv_corr_lost;
extern double nv_dz;
extern double nv_ds;

// Landing pattern.
inline constexpr uint8_t nv_pattern_none = 100;
inline constexpr int32_t nv_pattern_points = 6;  // 101..106
extern int32_t nv_approach;
extern int32_t nv_pattern_on;
extern int32_t nv_pattern_active;
extern int32_t nv_pattern_hold;
extern int32_t nv_pattern_hold_req;
extern uint8_t nv_pattern_select;
extern uint8_t nv_pattern_point;
extern double nv_x, nv_y;
extern double nv_runway_axis;
extern double nv_pattern_axis;
extern double nv_target_x, nv_target_y;
struct NvPatternPoint {
    double x, y, course_offset;
};
extern NvPatternPoint nv_pattern_table[nv_pattern_points];

// Clock.
extern double nv_dt;  // s between two advances of the host tick

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable nv_computer_state_slots;

// Tick step 16: the clock, then nv_compute.
void nv_update();
// The update without the clock: everything after the frame time is measured, with nv_dt as
// the clock left it.
void nv_compute();
// Gathers nv_in from the other systems' variables.
void nv_read_inputs();
// Reads the punched card at `path` into the route table; false when a value was faulty.
bool nv_read_card(const char* path);
