/*
 * Links the panel to the simulator through a client connection: it pushes tank and payload weights
 * out and takes view, spoiler and flight-file messages in. simconnect_start resets the state,
 * opens the connection and registers the data definitions and events, and the sending functions do
 * nothing until that has succeeded. Incoming messages enter at simconnect_dispatch, which checks
 * their size before a handler reads them. Names of saved and loaded flights pass through the same
 * exclusion test before the flight state is written or read.
 */
#include "bridge/sim_client.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/spoiler_lever.h"
#include "host_adapter/host_table_services.h"

SimClientState sim_client;
int32_t current_view = 0;

namespace {

constexpr const char* client_name = "Ardex_Volmar";

struct DataEntry {
    uint32_t definition;
    const char* variable;
    const char* units;
};
// Definitions 0..7 in their order; the payload definition has two entries, station 1 then 2.
constexpr DataEntry data_entries[] = {
    {sim_def_tank_left_tip, "FUEL TANK LEFT TIP QUANTITY", "Gallons"},
    {sim_def_tank_left_aux, "FUEL TANK LEFT AUX QUANTITY", "Gallons"},
    {sim_def_tank_right_aux, "FUEL TANK RIGHT AUX QUANTITY", "Gallons"},
    {sim_def_tank_right_tip, "FUEL TANK RIGHT TIP QUANTITY", "Gallons"},
    {sim_def_tank_external1, "FUEL TANK EXTERNAL1 QUANTITY", "Gallons"},
    {sim_def_tank_external2, "FUEL TANK EXTERNAL2 QUANTITY", "Gallons"},
    {sim_def_tank_center, "FUEL TANK CENTER QUANTITY", "Gallons"},
    {sim_def_payload, "PAYLOAD STATION WEIGHT:1", "Pounds"},
    {sim_def_payload, "PAYLOAD STATION WEIGHT:2", "Pounds"},
};

constexpr uint32_t rudder_events[] = {sim_event_rudder_left, sim_event_rudder_center, sim_event_rudder_right};

// One element of the buffer stays free for the terminator.
constexpr size_t file_name_limit = SIM_CLIENT_MAX_PATH - 1;  // characters kept of a delivered name

const SimClientApi* api = nullptr;

// Both tests are needed: after a failed open the function table is still set while the handle is
// 0.
bool connected() {
    return api != nullptr && sim_client.handle != 0;
}

// Copies a name of a message into `out` (at most file_name_limit characters), never reading
// beyond the `available` bytes the message holds.
void copy_name(const char* name, size_t available, char (&out)[SIM_CLIENT_MAX_PATH]) {
    size_t length = 0;
    // A name that fills the message without a terminator ends here: with 5 bytes available, at
    // most 5 characters are copied and the terminator goes to out[5].
    const size_t limit = available < file_name_limit ? available : file_name_limit;
    while (length < limit && name[length] != '\0') {
        out[length] = name[length];
        ++length;
    }
    out[length] = '\0';
}

void on_event(const SimClientRecvEvent& event) {
    switch (event.event_id) {
    case sim_event_view:
        current_view = static_cast<int32_t>(event.data);
        break;
    case sim_event_spoilers_toggle:
        spoiler_toggle();
        break;
    // Masked rudder events also end here, without effect.
    default:
        break;
    }
}

void on_flight_saved(const SimClientRecvEventFilename& message, uint32_t size) {
    constexpr size_t offset = offsetof(SimClientRecvEventFilename, file_name);
    // The caller has checked the size for the event part alone, so the name needs its own test. A
    // size equal to the offset means that not even one character arrived.
    if (message.event.event_id != sim_event_flight_saved || size <= offset) {
        return;
    }
    char name[SIM_CLIENT_MAX_PATH];
    copy_name(message.file_name, size - offset, name);
    if (!flight_file_excluded(name)) {
        ++sim_client.flights_saved;
        flight_state_save(name);
    }
}

// Handles the answer to request_flight_loaded, recognised by its request id.
void on_system_state(const SimClientRecvSystemState& message, uint32_t size) {
    constexpr size_t offset = offsetof(SimClientRecvSystemState, text);
    if (message.request_id != sim_request_flight_loaded || size <= offset) {
        return;
    }
    char name[SIM_CLIENT_MAX_PATH];
    copy_name(message.text, size - offset, name);
    if (!flight_file_excluded(name)) {
        ++sim_client.flights_loaded;
        flight_state_load(name);
    }
}

}  // namespace

bool flight_file_excluded(const char* file_name) {
    char upper[SIM_CLIENT_MAX_PATH];
    size_t length = 0;
    while (length < file_name_limit && file_name[length] != '\0') {
        // The cast keeps characters above 127 from reaching toupper as negative values, which
        // would be undefined behaviour.
        upper[length] = static_cast<char>(std::toupper(static_cast<unsigned char>(file_name[length])));
        ++length;
    }
    upper[length] = '\0';
    // The match may lie anywhere in the upper-cased text, so a leading directory or different
    // letter case does not matter.
    return std::strstr(upper, "DEFAULT.FLT") != nullptr || std::strstr(upper, "PREVIOUS FLIGHT.FLT") != nullptr;
}

void simconnect_start() {
    current_view = 0;
    sim_client = SimClientState{};
    // Looked up before the connection is tried, because read_payload uses these ids even when no
    // client is available.
    sim_client.payload_var = panel_services->sim_var_lookup("PAYLOAD STATION WEIGHT");
    sim_client.payload_units = panel_services->units_lookup("Pound");

    api = host_sim_client();
    if (api == nullptr) {
        return;
    }
    SimClientHandle handle = 0;
    // A negative result means failure. The handle is then left at 0, which turns the later sending
    // calls into no-ops.
    if (api->open(&handle, client_name) < 0) {
        sim_client.handle = 0;
        return;
    }
    sim_client.handle = handle;
    for (const DataEntry& e : data_entries) {
        // Entries added under one definition form one block in the order of the table, so the
        // payload definition expects two consecutive doubles.
        api->add_to_data_definition(handle, e.definition, e.variable, e.units, SIM_CLIENT_DATATYPE_FLOAT64, 0.0f,
                                    SIM_CLIENT_UNUSED);
    }
    api->subscribe_to_system_event(handle, sim_event_flight_saved, "FlightSaved");
    api->subscribe_to_system_event(handle, sim_event_view, "View");
    api->map_client_event_to_sim_event(handle, sim_event_spoilers_toggle, "SPOILERS_TOGGLE");
    api->map_client_event_to_sim_event(handle, sim_event_rudder_left, "RUDDER_LEFT");
    api->map_client_event_to_sim_event(handle, sim_event_rudder_center, "RUDDER_CENTER");
    api->map_client_event_to_sim_event(handle, sim_event_rudder_right, "RUDDER_RIGHT");
    // The final 0 leaves the event unmasked, so the simulator still handles the spoiler command
    // itself.
    api->add_client_event_to_notification_group(handle, sim_group_spoilers, sim_event_spoilers_toggle, 0);
    api->set_notification_group_priority(handle, sim_group_spoilers, SIM_CLIENT_PRIORITY_HIGHEST);
    // Comes last, when the definitions and events the handler relies on are registered.
    api->call_dispatch(handle, simconnect_dispatch, nullptr);
}

void simconnect_stop() {
    if (connected()) {
        // Close needs both the table and the handle, so they are cleared afterwards. A second stop
        // then does nothing.
        api->close(sim_client.handle);
    }
    sim_client.handle = 0;
    api = nullptr;
}

// The tank number doubles as the data definition id, so its range is checked before the cast to
// unsigned.
void set_tank_quantity(double pounds, int32_t tank) {
    // Written as a negated comparison so that a NaN density is rejected along with zero and
    // negative ones, before the division.
    if (tank < 0 || tank >= sim_tank_count || !connected() || !(sens_fuel_density > 0.0)) {
        return;
    }
    // The definitions take gallons: 600 pounds at 6 lb/gal become 100 gallons.
    const double gallons = pounds / sens_fuel_density;
    api->set_data_on_sim_object(sim_client.handle, static_cast<uint32_t>(tank), SIM_CLIENT_OBJECT_USER, 0, 0,
                                sizeof(gallons), &gallons);
}

void set_payload(double station1_pounds, double station2_pounds) {
    // The scratch array is filled even without a connection. Its order must follow the two payload
    // entries, station 1 first.
    sim_client.payload_scratch[0] = station1_pounds;
    sim_client.payload_scratch[1] = station2_pounds;
    if (!connected()) {
        return;
    }
    api->set_data_on_sim_object(sim_client.handle, sim_def_payload, SIM_CLIENT_OBJECT_USER, 0, 0,
                                sizeof(sim_client.payload_scratch), sim_client.payload_scratch);
}

// Reads through the panel services, independent of the client connection. The last argument is the
// station number, counted from 1.
void read_payload(double& station1_pounds, double& station2_pounds) {
    station1_pounds = panel_services->sim_var_read(sim_client.payload_var, sim_client.payload_units, 1);
    station2_pounds = panel_services->sim_var_read(sim_client.payload_var, sim_client.payload_units, 2);
}

// While on, the rudder commands are held back from the simulator; switching off takes them out of
// the group again.
void mask_rudder_events(bool on) {
    if (!connected()) {
        return;
    }
    for (uint32_t event : rudder_events) {
        if (on) {
            // The final 1 makes the event maskable, so groups of lower priority, the simulator
            // included, do not receive it.
            api->add_client_event_to_notification_group(sim_client.handle, sim_group_rudder, event, 1);
        } else {
            api->remove_client_event(sim_client.handle, sim_group_rudder, event);
        }
    }
    api->set_notification_group_priority(sim_client.handle, sim_group_rudder, SIM_CLIENT_PRIORITY_HIGHEST_MASKABLE);
}

// Returns without the name. It arrives later as a system-state message, and flight_state_load runs
// from there.
void request_flight_loaded() {
    if (connected()) {
        api->request_system_state(sim_client.handle, sim_request_flight_loaded, "FlightLoaded");
    }
}

void simconnect_dispatch(const SimClientRecv* message, uint32_t size, void* /*context*/) {
    // The common header must be complete before the message id can be read.
    if (message == nullptr || size < sizeof(SimClientRecv)) {
        return;
    }
    switch (message->id) {
    case SIM_CLIENT_RECV_EVENT:
        if (size >= sizeof(SimClientRecvEvent)) {
            on_event(*reinterpret_cast<const SimClientRecvEvent*>(message));
        }
        break;
    case SIM_CLIENT_RECV_EVENT_FILENAME:
        // The name has variable length, so the full structure size is not demanded here;
        // on_flight_saved bounds the name by the received size.
        if (size >= sizeof(SimClientRecvEvent)) {
            on_flight_saved(*reinterpret_cast<const SimClientRecvEventFilename*>(message), size);
        }
        break;
    case SIM_CLIENT_RECV_SYSTEM_STATE:
        if (size >= offsetof(SimClientRecvSystemState, text)) {
            on_system_state(*reinterpret_cast<const SimClientRecvSystemState*>(message), size);
        }
        break;
    default:
        break;
    }
}
