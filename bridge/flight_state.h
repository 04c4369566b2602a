// The module's own state saved beside each flight the host saves, and restored in stages after
// the host reports the loaded flight.
//
// Step:   start routine 10 (restore_start), tick step 14 (restore_update); the save and the
//         load run from the client's dispatch (bridge/sim_client) on the host's flight events.
// Reads:  the systems' saved-state slot tables (state_slot_tables below); sens_sim_time
//         (bridge/sensor_layer, step 3) through the gyro units' clock restart.
// Writes: the three companion files and their records; through the slot tables the systems'
//         variables when a flight is loaded; the gyro and punched-card breakers and the gyro
//         flags (core/quick_start's pieces); the wing tanks (bridge/sim_client) without a .std;
//         events 66040 (the restored UVO setting) and 66415 (the final restore); the horizon's
//         cage hold (core/nose_wheel_steering), the spoiler resend (core/spoiler_lever) and the
//         release of APS (autopilot/mode_logic) after the final restore.
//
// The restore: the host is asked on the 125th frame after start; the load applies every slot;
// for 6 frames the staged slots are applied again each frame (frame 2 the breakers, the gyro
// flags, the hemisphere, mode and alignment; frame 4 the gyro units' continuous state; frame 6
// the gyro clocks restart); 18 frames after the load the final restore.
//
// The companion files F.std (512 doubles), F.sti (1280 signed 32-bit integers) and F.pzm (100
// route entries of 24 bytes) have a fixed layout: state_slot_layout numbers every slot with
// its type, the folder whose system owns it and when a loaded value is applied. Each system
// declares the slots it owns in its own StateSlotTable, next to its variables; this file only
// gathers the tables, checks them against the layout and copies between records and variables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nav_computer/nv_computer.h"

// Writes the companion files of the flight file (full path as the host reports it): each file
// is written beside its target under the name + ".tmp" and renamed over it, so a save that
// fails (a full disk, a folder that takes no file) leaves the previous file as it was. False
// when any of the three could not be written.
bool flight_state_save(const char* flight_file);
// Reads the companion files of the flight file, if there are any. A short file reads as far as
// it holds: the slots it holds fully are applied, the others keep their variables' values.
void flight_state_load(const char* flight_file);

// Start routine 10: the counters of the restore sequencer.
void restore_start();
// Tick step 14: asks for the loaded flight and brings the systems back over several frames.
void restore_update();

// The restore's module-wide flags.
extern int32_t state_loaded;              // a .std file was read
extern int32_t staged_restore;            // the staged restore runs
extern uint8_t staged_frame;              // its frame, counted up to staged_frame_limit
extern uint32_t flight_query_countdown;   // frames until the host is asked for its flight
extern uint32_t final_countdown;          // frames until the final restore, or the idle value
extern int32_t final_restore_due;

inline constexpr uint32_t flight_query_start = 126;     // asked for on the 125th frame after start
inline constexpr uint32_t final_countdown_idle = 0xFFFFFFF0u;
inline constexpr uint32_t final_countdown_frames = 18;  // the final restore 18 frames after the load
inline constexpr uint8_t staged_frame_limit = 40;
inline constexpr uint8_t staged_frame_breakers = 2;     // breakers, gyro flags, latitude and alignment
inline constexpr uint8_t staged_frame_gyro_state = 4;   // the gyro units' continuous state
inline constexpr uint8_t staged_frame_last = 6;         // the gyro clocks; the staged restore ends
// Without a .std file each wing tank is filled with 10 000 kg.
inline constexpr double wing_tank_fill_pounds = 22046.2442018378;
inline constexpr int32_t wing_tank_count = 4;  // tanks 0..3 of the client library
// The host's view-return event, sent once when the final restore is done.
inline constexpr uint32_t event_view_return = 66415;
// The standby horizon's cage hold after a restore: counted from -32 up to 18, 50 frames.
inline constexpr int8_t restore_hold_start = -32;
// mm Hg to millibars, for the host altimeter setting (millibars x 16) of the restored UVO.
inline constexpr double mmhg_to_mbar = 1.333224;
inline constexpr double kohlsman_units_per_mbar = 16.0;

// --- Saved-state slots -----------------------------------------------------------------------

enum class StateRecord : uint8_t { std, sti, pzm };

inline constexpr size_t std_record_bytes = 4096;  // 512 doubles
inline constexpr size_t sti_record_bytes = 5120;  // 1280 signed 32-bit integers
inline constexpr size_t pzm_record_bytes = 2400;  // 100 route entries
inline constexpr size_t pzm_display_entry = 92;   // the NV display entry follows the route table

// The type of a slot in its record.
enum class SlotKind : uint8_t {
    f64,          // double
    i32,          // signed 32-bit integer
    i8,           // a value kept as 8 bits, stored sign-extended to 32 bits
    route_entry,  // a 24-byte route entry
};

// The type of the variable a slot is copied from and to.
enum class SlotVar : uint8_t { f64, i32, i8, u8, route_entry };

// When a loaded value is copied into its variable (bits): at the load; again in every frame of
// the staged restore and in the final restore.
inline constexpr uint8_t apply_load = 1;
inline constexpr uint8_t apply_staged = 2;
inline constexpr uint8_t apply_load_staged = apply_load | apply_staged;

// One slot of the fixed layout. owner is the folder of the system that owns it, or "reserved"
// for a slot whose value is kept in the record but not used.
struct StateSlotLayout {
    StateRecord record;
    uint16_t offset;  // bytes from the start of the record
    SlotKind kind;
    uint8_t applied;
    const char* owner;
};
extern const std::span<const StateSlotLayout> state_slot_layout;

// One row of a system's table: `count` consecutive slots from `offset` hold the variable (an
// array of `count` elements). Written with the helpers below, which take the types from the
// variable.
struct StateSlot {
    StateRecord record;
    uint16_t offset;
    SlotKind kind;
    SlotVar var_type;
    uint8_t applied;
    uint16_t count;
    void* variable;
    const char* name;
    // An integer read from a file outside this range is not applied (its variable keeps its
    // value): for a variable its system uses as an index.
    int32_t min = INT32_MIN;
    int32_t max = INT32_MAX;
    constexpr StateSlot within(int32_t lowest, int32_t highest) const {
        StateSlot s = *this;
        s.min = lowest;
        s.max = highest;
        return s;
    }
};

// A double of the .std record.
constexpr StateSlot std_slot(uint16_t offset, double& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::std, offset, SlotKind::f64, SlotVar::f64, applied, count, &v, name};
}
// An integer of the .sti record.
constexpr StateSlot sti_slot(uint16_t offset, int32_t& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::sti, offset, SlotKind::i32, SlotVar::i32, applied, count, &v, name};
}
// An 8-bit value of the .sti record, kept in an 8-bit or a 32-bit variable.
constexpr StateSlot sti_slot(uint16_t offset, int8_t& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::sti, offset, SlotKind::i8, SlotVar::i8, applied, count, &v, name};
}
constexpr StateSlot sti_slot(uint16_t offset, uint8_t& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::sti, offset, SlotKind::i8, SlotVar::u8, applied, count, &v, name};
}
constexpr StateSlot sti8_slot(uint16_t offset, int32_t& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::sti, offset, SlotKind::i8, SlotVar::i32, applied, count, &v, name};
}
// Route entries of the .pzm record, from entry `first`.
constexpr StateSlot pzm_slot(uint16_t first, NvRouteEntry& v, uint8_t applied, const char* name, uint16_t count = 1) {
    return {StateRecord::pzm, static_cast<uint16_t>(first * sizeof(NvRouteEntry)), SlotKind::route_entry,
            SlotVar::route_entry, applied, count, &v, name};
}

// The slots one system owns. owner is the system's folder.
struct StateSlotTable {
    const char* owner;
    std::span<const StateSlot> rows;
};
// Every system's table.
extern const std::span<const StateSlotTable* const> state_slot_tables;

// What is wrong with a set of tables against a layout: each entry one readable line.
struct StateSlotReport {
    std::vector<std::string> errors;     // claimed twice, outside the layout, wrong type, owner or timing
    std::vector<std::string> unclaimed;  // slots of the layout no table claims yet
};
StateSlotReport check_state_slots(std::span<const StateSlotLayout> layout,
                                  std::span<const StateSlotTable* const> tables);

// The three records as the companion files hold them.
struct StateRecords {
    std::array<uint8_t, std_record_bytes> std_bytes{};
    std::array<uint8_t, sti_record_bytes> sti_bytes{};
    std::array<uint8_t, pzm_record_bytes> pzm_bytes{};
};
extern StateRecords state_records;

// Copies every slot of the tables from its variable into the records (before a save).
void gather_state_slots(std::span<const StateSlotTable* const> tables, StateRecords& records);
// Copies the slots whose `applied` has any of the bits `when` from the records into their
// variables (at the load, in the staged and the final restore).
void apply_state_slots(std::span<const StateSlotTable* const> tables, const StateRecords& records, uint8_t when);
