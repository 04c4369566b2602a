// The module's connection to the simulator's client library: fuel-tank and payload writes,
// the saved and loaded flights, the host's spoiler toggle, the rudder masking while the nose
// wheel is steered by the handle, and the host's current view. Without a connection every call
// has no effect and the module runs on.
//
// Step:   module start step 3 (connection); its dispatch runs from the host's calls.
// Reads:  the host's client library; the fuel and load requests of systems/fuel_system and
//         core/load_balance.
// Writes: the client record below; flight_state_save and flight_state_load (bridge/flight_state) on
//         the host's flight events.
#pragma once

#include <cstdint>

#include "bridge/sim_client_abi.h"

// The client record.
struct SimClientState {
    SimClientHandle handle = 0;  // 0 = not connected
    int32_t payload_var = -1;    // "PAYLOAD STATION WEIGHT"
    int32_t payload_units = -1;  // "Pound"
    double payload_scratch[2] = {0.0, 0.0};  // the 16-byte payload write
    int32_t steering_value = 0;  // the last nose-wheel steering value sent
    // Saved and loaded flights handed on to the state files since start (the host's default
    // and previous-flight names are not).
    uint32_t flights_saved = 0;
    uint32_t flights_loaded = 0;
};
extern SimClientState sim_client;

// The last view number delivered with the host's View event (read by the joystick).
extern int32_t current_view;

// Client-library ids.
enum SimClientDefinition : uint32_t {
    sim_def_tank_left_tip = 0,
    sim_def_tank_left_aux = 1,
    sim_def_tank_right_aux = 2,
    sim_def_tank_right_tip = 3,
    sim_def_tank_external1 = 4,
    sim_def_tank_external2 = 5,
    sim_def_tank_center = 6,
    sim_def_payload = 7,
};
inline constexpr int32_t sim_tank_count = 7;
enum SimClientEvent : uint32_t {
    sim_event_view = 1,          // system event "View"
    sim_event_flight_saved = 3,  // system event "FlightSaved"
    sim_event_spoilers_toggle = 5,
    sim_event_rudder_left = 14,
    sim_event_rudder_center = 15,
    sim_event_rudder_right = 16,
};
enum SimClientGroup : uint32_t {
    sim_group_spoilers = 0,  // not maskable, highest priority
    sim_group_rudder = 1,    // maskable while the nose wheel is steered by the handle
};
inline constexpr uint32_t sim_request_flight_loaded = 0;

// Start routine (module start, step 3); stop closes the connection if it is open.
void simconnect_start();
void simconnect_stop();

// Tank 0..6 as the definitions 0..6: writes pounds ÷ sens_fuel_density as gallons. Any other
// tank, or no known fuel density yet, writes nothing.
void set_tank_quantity(double pounds, int32_t tank);
// Both payload stations in one write.
void set_payload(double station1_pounds, double station2_pounds);
// Both payload stations read back through the panel services.
void read_payload(double& station1_pounds, double& station2_pounds);
// On: the three rudder events join the maskable group; off: they leave it.
void mask_rudder_events(bool on);
// Asks the host which flight is loaded; the answer reaches the flight-state load.
void request_flight_loaded();

// The dispatch procedure the client library delivers its messages to.
void simconnect_dispatch(const SimClientRecv* message, uint32_t size, void* context);

// True for the host's default flight and its automatic previous-flight save, whose names are
// never followed by a save or load of the module's own state (substring test, any letter case).
bool flight_file_excluded(const char* file_name);
