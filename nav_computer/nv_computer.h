// The NV navigation computer: its route table, route pointers and flags, and its per-frame
// navigation computation.
//
// Step:   tick step 16.
// Reads:  nothing yet.
// Writes: the variables below; the gauges PultPos, PizmaPultPPK; its saved-state slots
//         (nv_computer_state_slots).
#pragma once

#include <cstdint>

// One entry of the route table: packed latitude and longitude and four parameters whose
// meaning depends on the entry number.
struct NvRouteEntry {
    int32_t lat;
    int32_t lon;
    int32_t param1;
    int32_t param2;
    int32_t param3;
    int32_t param4;
};
static_assert(sizeof(NvRouteEntry) == 24, "six signed 32-bit fields, as the route file holds them");

inline constexpr int32_t nv_route_entries = 92;
inline constexpr int32_t nv_present_position = 0;  // entry 0: the NV's present position

// Entries 0..91: present position, turning points, aerodromes, correction beacons, RDS zones.
extern NvRouteEntry nv_route[nv_route_entries];

// Departure aerodrome: entry 60..68, or 0.
extern int32_t nv_dep_aerodrome;

extern int32_t nv_powered;           // the NV is supplied and its breakers are closed
extern int32_t nv_no_dep_aerodrome;  // the departure aerodrome is missing
extern int32_t nv_ppm_near;          // a turning point is near
extern int32_t nv_route_end_a;       // the route has no leg to go on to
extern int32_t nv_route_end_b;

extern int32_t nv_supply;
extern int32_t nv_leg_switched;  // raised on every change of leg (the gyro units read it)
extern double nv_map_angle;      // deg, accumulated convergence of meridians, shared with the gyro units
extern int32_t nv_ppm_lamp;
extern int32_t nv_aerodrome_zone;

extern int32_t nv_working;  // the NV navigates

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable nv_computer_state_slots;

// Tick step 16.
void nv_update();
