// RSBN short-range navigation: the beacon table read once from rsbn_dat.cfg, the channel panel
// RadikalPult (manual knob or the NV's channel), the lock on the nearest beacon of the channel
// within 450 km, and the azimuth and range of the aircraft from it, shown on the azimuth
// indicator ISA and read by the NV.
//
// Step:   start routine 8 (rsbn_start), tick step 12 (rsbn_update); the panels' callbacks at
//         service code 6.
// Reads:  rsbn_beacons_path (core/config_paths, module start); rsbn_power, kmp1_power
//         (radio_nav/radio_power, step 11); nv_tune_rsbn_channel (nav_computer/nv_computer,
//         step 16, previous frame); sens_latitude, sens_longitude, sens_altitude, sens_tick
//         (bridge/sensor_layer, step 3).
// Writes: the variables below; the gauges RadikalPult, ISA; its saved-state slots
//         (rsbn_state_slots).
#pragma once

#include <cstdint>

inline constexpr int rsbn_records = 255;  // records 1..255; index 0 unused
inline constexpr int rsbn_value_size = 48;  // the buffer a value is read into

struct RsbnBeacon {
    double channel;
    double lat_deg;  // north positive
    double lon_deg;  // east positive
    double elevation_m;
};
extern RsbnBeacon rsbn_beacons[rsbn_records + 1];

// Channel panel.
extern uint8_t rsbn_channel;         // the channel in use
extern uint8_t rsbn_manual_channel;  // set with the knob, 1..40
extern int32_t rsbn_auto;            // 1: the channel comes from the NV
extern int32_t rsbn_knob_picture;    // 0 turned down, 1 centre, 2 turned up
extern int32_t rsbn_test_lamp;

// Measurement.
extern int32_t rsbn_locked;      // a beacon on the channel is within 450 km
extern RsbnBeacon rsbn_beacon;   // the locked beacon
extern int32_t rsbn_valid;       // the aircraft is within reception range
extern double rsbn_range;        // m, ground distance
extern double rsbn_azimuth;      // deg true, from the beacon to the aircraft
extern double rsbn_height_diff;  // m above the beacon, not below 0
extern double rsbn_slant_range;  // m

// Start routine 8: asks for the beacon file on the first tick.
void rsbn_start();
// Tick step 12.
void rsbn_update();

// Reads the beacon file into the table (records the file does not name stay as they are).
void rsbn_read_beacons(const char* path);
// One value of the file into a record: false when the value is the missing-key default.
bool rsbn_parse_value(const char* value, RsbnBeacon& out);
// The reception range for a height above the beacon, m.
double rsbn_reception_range_m(double height_diff_m);

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable rsbn_state_slots;
