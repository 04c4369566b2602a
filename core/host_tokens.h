// The host's tokens that the gauge modules read: id, name and the form the host delivers them
// in. One table for both modules, the standalone host's world and their tests; a module's
// reading site names a token by its HOST_TOKEN_* id and converts with the scalings below.
//
// Form: HOST_TOKEN_FORM_DOUBLE tokens arrive as a double in the value field;
// HOST_TOKEN_FORM_INTEGER tokens as a 32-bit integer in its low 32 bits (see host_abi.h).
#ifndef VOLMAR_CORE_HOST_TOKENS_H
#define VOLMAR_CORE_HOST_TOKENS_H

#include <stdint.h>

// X(NAME, id, form, "quantity as the host delivers it")
#define VOLMAR_HOST_TOKENS(X)                                                                     \
    X(TICK, 1, DOUBLE, "host tick counter, 18 per second")                                        \
    X(LOCAL_HOURS, 3, DOUBLE, "local clock hour")                                                 \
    X(LOCAL_MINUTES, 4, DOUBLE, "local clock minute")                                             \
    X(LOCAL_SECONDS, 5, DOUBLE, "local clock second")                                             \
    X(PANEL_LIGHTS, 10, DOUBLE, "panel lights switch, 0/1")                                       \
    X(PITOT_HEAT, 13, DOUBLE, "pitot heat switch, 0/1")                                           \
    X(COM1_FREQUENCY, 23, INTEGER, "COM 1 active frequency, BCD")                                 \
    X(NAV1_FREQUENCY, 24, INTEGER, "NAV 1 active frequency, four BCD digits")                     \
    X(NAV1_RADIAL, 25, DOUBLE, "NAV 1 radial less the bearing, 32768 = 180 deg")                  \
    X(NAV2_FREQUENCY, 27, INTEGER, "NAV 2 active frequency, four BCD digits")                     \
    X(NAV2_RADIAL, 28, DOUBLE, "NAV 2 radial less the bearing, 32768 = 180 deg")                  \
    X(NAV1_DME, 31, DOUBLE, "DME 1 distance, nautical miles")                                     \
    X(NAV2_DME, 35, DOUBLE, "DME 2 distance, nautical miles")                                     \
    X(NAV1_COURSE, 39, DOUBLE, "NAV 1 selected course, degrees")                                  \
    X(NAV1_DEVIATION, 40, DOUBLE, "NAV 1 course deviation, +-127, positive: course to the right")                                       \
    X(NAV1_GLIDE_DEVIATION, 41, DOUBLE, "NAV 1 glide-slope deviation, +-127, positive: aircraft above the path")                            \
    X(NAV1_FLAGS, 42, INTEGER, "NAV 1 flag word: bit 0 TO, bit 1 localizer, bit 2 FROM")          \
    X(NAV1_SIGNAL, 43, INTEGER, "NAV 1 signal strength, 0 none, 1..255")                                              \
    X(NAV1_GLIDE_FLAG, 44, DOUBLE, "NAV 1 glide slope received, 0/1")                             \
    X(NAV1_HOST_COURSE, 45, DOUBLE, "NAV 1 course of the host, integer degrees")                  \
    X(NAV1_BEARING, 48, DOUBLE, "NAV 1 bearing, 32768 = 180 deg, negated")                        \
    X(NAV2_DEVIATION, 50, DOUBLE, "NAV 2 course deviation, +-127, positive: course to the right")                                       \
    X(NAV2_FLAGS, 51, INTEGER, "NAV 2 flag word: bit 0 TO, bit 1 localizer, bit 2 FROM")          \
    X(NAV2_SIGNAL, 52, INTEGER, "NAV 2 signal strength, 0 none, 1..255")                                              \
    X(NAV2_GLIDE_FLAG, 53, DOUBLE, "NAV 2 glide slope received, 0/1")                             \
    X(NAV2_HOST_COURSE, 54, DOUBLE, "NAV 2 course of the host, integer degrees")                  \
    X(NAV2_BEARING, 57, DOUBLE, "NAV 2 bearing, 32768 = 180 deg, negated")                        \
    X(NAV2_NEEDLE, 59, DOUBLE, "needle target of receiver 2, degrees")                            \
    X(ON_GROUND, 60, DOUBLE, "aircraft on ground, 0/1")                                           \
    X(INDICATED_AIRSPEED, 61, DOUBLE, "indicated airspeed, knots")                                \
    X(MACH, 64, DOUBLE, "Mach number x 20480")                                                    \
    X(VERTICAL_SPEED, 65, DOUBLE, "vertical speed, m/s x 256")                                    \
    X(TURN_BALL, 69, DOUBLE, "turn-coordinator ball, -127..127")                                  \
    X(TURN_RATE, 70, DOUBLE, "rate of heading change, 128 per deg/s")                             \
    X(LATITUDE, 71, DOUBLE, "latitude, metres along the meridian, 40 007 000 m = 360 deg")        \
    X(LONGITUDE, 72, DOUBLE, "longitude, 2^48 = 360 deg")                                         \
    X(ALTITUDE, 73, DOUBLE, "aircraft altitude, m")                                               \
    X(BARO_ALTITUDE, 74, DOUBLE, "barometric altitude, feet or metres by the units setting")      \
    X(ALTIMETER_SETTING, 75, DOUBLE, "altimeter setting, hPa")                                    \
    X(PITCH, 77, DOUBLE, "pitch, degrees, nose up negative")                                      \
    X(BANK, 79, DOUBLE, "bank, degrees, left bank positive")                                      \
    X(MAGNETIC_HEADING, 81, DOUBLE, "magnetic heading, degrees")                                  \
    X(GYRO_DRIFT, 82, DOUBLE, "directional gyro drift error, degrees (gyro less magnetic)")                                        \
    X(TRUE_HEADING, 86, DOUBLE, "true heading, degrees")                                          \
    X(ENGINE1_RPM, 135, DOUBLE, "engine 1 N2, 16384 = 100 %")                                     \
    X(ENGINE2_RPM, 170, DOUBLE, "engine 2 N2, 16384 = 100 %")                                     \
    X(ENGINE3_RPM, 205, DOUBLE, "engine 3 N2, 16384 = 100 %")                                     \
    X(ENGINE4_RPM, 240, DOUBLE, "engine 4 N2, 16384 = 100 %")                                     \
    X(TANK_CENTER_LEVEL, 289, DOUBLE, "centre tank level, 8 388 608 = 100 %")                     \
    X(TANK_CENTER_CAPACITY, 290, DOUBLE, "centre tank capacity, US gallons")                      \
    X(TANK_LEFT_MAIN_LEVEL, 291, DOUBLE, "left main tank level, 8 388 608 = 100 %")               \
    X(TANK_LEFT_MAIN_CAPACITY, 292, DOUBLE, "left main tank capacity, US gallons")                \
    X(TANK_LEFT_AUX_LEVEL, 293, DOUBLE, "left auxiliary tank level, 8 388 608 = 100 %")           \
    X(TANK_LEFT_AUX_CAPACITY, 294, DOUBLE, "left auxiliary tank capacity, US gallons")            \
    X(TANK_LEFT_TIP_LEVEL, 295, DOUBLE, "left tip tank level, 8 388 608 = 100 %")                 \
    X(TANK_LEFT_TIP_CAPACITY, 296, DOUBLE, "left tip tank capacity, US gallons")                  \
    X(TANK_RIGHT_MAIN_LEVEL, 297, DOUBLE, "right main tank level, 8 388 608 = 100 %")             \
    X(TANK_RIGHT_MAIN_CAPACITY, 298, DOUBLE, "right main tank capacity, US gallons")              \
    X(TANK_RIGHT_AUX_LEVEL, 299, DOUBLE, "right auxiliary tank level, 8 388 608 = 100 %")         \
    X(TANK_RIGHT_AUX_CAPACITY, 300, DOUBLE, "right auxiliary tank capacity, US gallons")          \
    X(TANK_RIGHT_TIP_LEVEL, 301, DOUBLE, "right tip tank level, 8 388 608 = 100 %")               \
    X(TANK_RIGHT_TIP_CAPACITY, 302, DOUBLE, "right tip tank capacity, US gallons")                \
    X(BRAKE_RIGHT, 320, DOUBLE, "right brake pressure, 32767 = full")                             \
    X(BRAKE_LEFT, 321, DOUBLE, "left brake pressure, 32767 = full")                               \
    X(PARKING_BRAKE, 323, DOUBLE, "parking brake pressure, 32767 = set")                          \
    X(SPOILER_LEFT, 326, DOUBLE, "left spoiler position, 16383 = full")                           \
    X(SPOILER_RIGHT, 327, DOUBLE, "right spoiler position, 16383 = full")                         \
    X(FLAPS, 329, DOUBLE, "flap position, 16383 = fully extended")                                \
    X(GEAR_NOSE, 332, DOUBLE, "landing gear, nose leg, 16384 = down")                             \
    X(GEAR_LEFT, 333, DOUBLE, "landing gear, left leg, 16384 = down")                             \
    X(GEAR_RIGHT, 334, DOUBLE, "landing gear, right leg, 16384 = down")                           \
    X(UNITS_SETTING, 335, DOUBLE, "units setting of the host, 2 = metres")                        \
    X(SIM_RATE, 336, DOUBLE, "simulation rate x 256")                                             \
    X(OUTSIDE_AIR_TEMPERATURE, 341, DOUBLE, "outside air temperature, deg C")                     \
    X(LOAD_FACTOR, 351, DOUBLE, "normal load factor, 620 = 1 g")                                  \
    X(MARKER, 354, DOUBLE, "marker beacon: 1 outer, 2 middle, 3 inner")                           \
    X(BEACON_LIGHT, 368, DOUBLE, "beacon light switch, 0/1")                                      \
    X(TAXI_LIGHT, 369, DOUBLE, "taxi light switch, 0/1")                                          \
    X(NAV1_NEEDLE, 550, DOUBLE, "needle target of receiver 1, degrees")                           \
    X(SPEED_LONGITUDINAL, 551, DOUBLE, "body longitudinal velocity, ft/s")                        \
    X(SPEED_LATERAL, 552, DOUBLE, "body lateral velocity, ft/s")                                  \
    X(VELOCITY_NORTH, 554, DOUBLE, "world velocity north, ft/s")                                  \
    X(VELOCITY_EAST, 555, DOUBLE, "world velocity east, ft/s")                                    \
    X(VELOCITY_UP, 556, DOUBLE, "world velocity up, ft/s")                                        \
    X(THROTTLE1, 558, DOUBLE, "throttle lever, engine 1")                                         \
    X(THROTTLE2, 568, DOUBLE, "throttle lever, engine 2")                                         \
    X(THROTTLE3, 578, DOUBLE, "throttle lever, engine 3")                                         \
    X(THROTTLE4, 588, DOUBLE, "throttle lever, engine 4")                                         \
    X(SIM_TIME, 604, DOUBLE, "elapsed simulation time, seconds")                                  \
    X(RADIO_HEIGHT, 614, DOUBLE, "height above ground, m")                                        \
    X(NAV_LIGHTS, 619, DOUBLE, "navigation lights switch, 0/1")                                   \
    X(ENGINE1_N1, 626, DOUBLE, "engine 1 N1, %")                                                  \
    X(ENGINE1_N2, 627, DOUBLE, "engine 1 N2, %")                                                  \
    X(ENGINE1_EGT, 631, DOUBLE, "engine 1 exhaust gas temperature, deg R")                        \
    X(ENGINE1_FUEL_FLOW, 638, DOUBLE, "engine 1 fuel flow, pounds per hour")                      \
    X(ENGINE2_N1, 645, DOUBLE, "engine 2 N1, %")                                                  \
    X(ENGINE2_N2, 646, DOUBLE, "engine 2 N2, %")                                                  \
    X(ENGINE2_EGT, 650, DOUBLE, "engine 2 exhaust gas temperature, deg R")                        \
    X(ENGINE2_FUEL_FLOW, 657, DOUBLE, "engine 2 fuel flow, pounds per hour")                      \
    X(ENGINE3_N1, 664, DOUBLE, "engine 3 N1, %")                                                  \
    X(ENGINE3_N2, 665, DOUBLE, "engine 3 N2, %")                                                  \
    X(ENGINE3_EGT, 669, DOUBLE, "engine 3 exhaust gas temperature, deg R")                        \
    X(ENGINE3_FUEL_FLOW, 676, DOUBLE, "engine 3 fuel flow, pounds per hour")                      \
    X(ENGINE4_N1, 683, DOUBLE, "engine 4 N1, %")                                                  \
    X(ENGINE4_N2, 684, DOUBLE, "engine 4 N2, %")                                                  \
    X(ENGINE4_EGT, 688, DOUBLE, "engine 4 exhaust gas temperature, deg R")                        \
    X(ENGINE4_FUEL_FLOW, 695, DOUBLE, "engine 4 fuel flow, pounds per hour")                      \
    X(BUS_VOLTAGE, 753, DOUBLE, "main electrical bus voltage, V")                                 \
    X(BATTERY_VOLTAGE, 759, DOUBLE, "battery bus voltage, V")                                     \
    X(AILERON_DEFLECTION, 784, DOUBLE, "aileron deflection, radians, negated")                    \
    X(RUDDER_DEFLECTION, 786, DOUBLE, "rudder deflection, radians, negated")                      \
    X(ANGLE_OF_ATTACK, 789, DOUBLE, "angle of attack, radians")                                   \
    X(CENTER_OF_GRAVITY, 795, DOUBLE, "centre of gravity, fraction of the reference chord")       \
    X(COM2_FREQUENCY, 870, INTEGER, "COM 2 active frequency, BCD")                                \
    X(NAV_RECEIVER_EXTRA, 874, DOUBLE, "further receiver value")                                  \
    X(NAV2_GLIDE_DEVIATION, 882, DOUBLE, "NAV 2 glide-slope deviation, +-127, positive: aircraft above the path")                           \
    X(ENGINE1_STATE, 895, DOUBLE, "engine 1 state, integer")                                      \
    X(ENGINE2_STATE, 896, DOUBLE, "engine 2 state, integer")                                      \
    X(ENGINE3_STATE, 897, DOUBLE, "engine 3 state, integer")                                      \
    X(ENGINE4_STATE, 898, DOUBLE, "engine 4 state, integer")

// The two ways a token's value is encoded. The names matter as much as the values: the table macro
// builds them by pasting HOST_TOKEN_FORM_ in front of a row's form column, so a row can say just
// DOUBLE or INTEGER, and any other word there stops the C++ build with an undeclared name.
enum HostTokenForm {
    // The form says how the value is encoded, not whether it is whole: UNITS_SETTING and
    // ENGINE1_STATE carry whole numbers and are still listed as DOUBLE. Being zero, it is also
    // what a zero-filled HostTokenInfo would claim.
    HOST_TOKEN_FORM_DOUBLE = 0,
    // For these tokens the value field must be read as integer bits. Reading the same bits as a
    // double gives an unrelated number, not a rounded one.
    HOST_TOKEN_FORM_INTEGER = 1
};

// Turns one table row into one enumerator: X(TICK, 1, ...) becomes HOST_TOKEN_TICK = 1. Form and
// quantity are accepted but dropped, because each expander has to take the four columns of a row.
// The comma at the end separates the enumerators, since the rows themselves have none between
// them.
#define VOLMAR_HOST_TOKEN_ID(name, id, form, quantity) HOST_TOKEN_##name = id,
// The ids come from the host's numbering and have gaps (1, 3, 4, 5, 10, ...), so they can't serve
// as array indexes or be walked by counting up. Two rows with the same name would fail to compile
// here, but two names with the same id are legal in an enum; the static_assert further down
// catches those.
enum HostTokenId { VOLMAR_HOST_TOKENS(VOLMAR_HOST_TOKEN_ID) };
#undef VOLMAR_HOST_TOKEN_ID

// One table row as data, for code that needs a token's name, form or unit at run time. It sits
// outside the C++ section, so C code gets this type and the enum but not the table or the lookups.
// The field order must match the braces in VOLMAR_HOST_TOKEN_INFO, which fills the fields by
// position.
typedef struct HostTokenInfo {
    // The HOST_TOKEN_* value, and the key that host_token_info searches by.
    int32_t id;
    // In the table this points to a string literal, as quantity does, so it stays valid for the
    // whole run and must not be freed or written to.
    const char* name;      // the id's name without HOST_TOKEN_
    // Held as int32_t, so the field's width does not depend on the type a compiler picks for the
    // enum.
    int32_t form;          // HostTokenForm
    // Text for people to read. The numeric scales are kept separately in the constants at the end
    // of the header, so a changed scale has to be changed in both places.
    const char* quantity;  // what the host delivers, with its unit and scale
} HostTokenInfo;

#ifdef __cplusplus

#include <cstddef>
#include <iterator>

// Builds one initializer from a row: X(COM1_FREQUENCY, 23, INTEGER, ...) becomes {23,
// "COM1_FREQUENCY", HOST_TOKEN_FORM_INTEGER, ...}. Because # and ## use their arguments
// unexpanded, a macro elsewhere that happens to share a token's name does not alter the string or
// the form.
#define VOLMAR_HOST_TOKEN_INFO(name, id, form, quantity) {id, #name, HOST_TOKEN_FORM_##form, quantity},
// Expanded from the same rows as the enum, so the two cannot drift apart. Being inline, it is one
// object across the translation units that include the header, and a pointer to an entry compares
// equal wherever it was obtained. Entries follow row order.
inline constexpr HostTokenInfo host_token_table[] = {VOLMAR_HOST_TOKENS(VOLMAR_HOST_TOKEN_INFO)};
#undef VOLMAR_HOST_TOKEN_INFO
// Taken from the array itself, so adding or removing a row needs no change here. It counts rows
// and is not the highest id, which is far larger because of the gaps.
inline constexpr size_t host_token_count = std::size(host_token_table);

// The entry of a token id, or null when the table does not hold it.
constexpr const HostTokenInfo* host_token_info(int32_t id) {
    // A linear search, since the ids have gaps and nothing enforces their order. The loop variable
    // has to be a reference: with a copy, the address returned below would point to a local that
    // is gone after the return.
    for (const HostTokenInfo& t : host_token_table) {
        // The first match ends the search, which is enough because the static_assert below rules
        // out a second row with the same id. The entry has static storage, so the caller may keep
        // the pointer and does not own it.
        if (t.id == id) return &t;
    }
    // Reached for ids in the gaps, such as 2, and for zero or negative ones. Callers must test for
    // null before using the result.
    return nullptr;
}

// Each token stands once in the table.
constexpr bool host_token_ids_unique() {
    // Compares each pair of rows once. The cost grows with the square of the row count, but the
    // static_assert makes the compiler do this work, so that check costs nothing at run time.
    for (size_t i = 0; i < host_token_count; ++i) {
        // Starting at i + 1 keeps a row from being compared with itself, which would report a
        // duplicate at once. For the last row, j begins at the count and the inner loop does not
        // run.
        for (size_t j = i + 1; j < host_token_count; ++j) {
            // Only ids are compared; equal names are already rejected by the enum.
            if (host_token_table[i].id == host_token_table[j].id) return false;
        }
    }
    // Also the answer for a table of one row, where there is no pair to compare.
    return true;
}
// Without this check, a new row reusing id 40 would compile: its enumerator would equal
// HOST_TOKEN_NAV1_DEVIATION, and host_token_info(40) would return whichever row came first,
// possibly with the wrong form.
static_assert(host_token_ids_unique(), "a token id stands twice in the host's token table");

// Whether the host delivers the token as an integer in the low 32 bits of the value field.
constexpr bool host_token_integer_coded(int32_t id) {
    // The form is looked up in the table rather than listed again here, so changing a row's form
    // column changes this answer too.
    const HostTokenInfo* t = host_token_info(id);
    // The null test must come first, as it guards the dereference. An unknown id yields false, the
    // same answer as a DOUBLE token: 23 gives true, 1 gives false, and so does 2, which has no
    // row. A caller that must tell the last two apart needs host_token_info.
    return t != nullptr && t->form == HOST_TOKEN_FORM_INTEGER;
}

// The scalings of the host's forms, shared by the reading sites and the world that serves them.
inline constexpr double host_token_meridian_m = 40007000.0;             // LATITUDE: metres for 360°
// Degrees are value * 360 / this, so 2^46 (70368744177664) is 90°. As a power of two it is held
// exactly in a double. Latitude needs its own divisor, because it arrives in metres.
inline constexpr double host_token_longitude_full = 281474976710656.0;  // LONGITUDE: 2^48 = 360°
// This is half a turn, unlike the two full-turn constants above, so degrees are value * 180 /
// this: 16384 is 90°. It carries no sign. The bearing rows are negated, so a bearing of 45°
// arrives as -8192 and the reader has to flip it.
inline constexpr double host_token_angle_half = 32768.0;                // radials, bearings: 32768 = 180°
// Divide to get the rate: 256 is normal speed, 512 is double and 128 is half.
inline constexpr double host_token_sim_rate_scale = 256.0;              // SIM_RATE: rate × 256
// The result is in metres per second, not feet per minute: 1280 / 256 = 5 m/s, about 984 ft/min.
// It equals the simulation rate scale in value but is a separate quantity.
inline constexpr double host_token_vertical_speed_scale = 256.0;        // VERTICAL_SPEED: m/s × 256
// Divide to get Mach: 16384 / 20480 = 0.8.
inline constexpr double host_token_mach_scale = 20480.0;                // MACH: Mach × 20480
// Divide to get g: 1240 is 2 g, and level unaccelerated flight reads about 620.
inline constexpr double host_token_load_per_g = 620.0;                  // LOAD_FACTOR: 620 = 1 g
// Dividing gives a fraction of the tank, not an amount. Gallons also need the matching capacity
// token: a level of 4194304 is 0.5, which in a 1000-gallon tank is 500 US gallons.
inline constexpr double host_token_tank_level_full = 8388608.0;         // tank levels: 100 %
// Divide to get degrees per second: 384 / 128 = 3 deg/s, a standard-rate turn.
inline constexpr double host_token_turn_rate_scale = 128.0;             // TURN_RATE per deg/s
// For ENGINE1_RPM to ENGINE4_RPM: 8192 is 50 %. The ENGINE1_N2 to ENGINE4_N2 tokens are already in
// percent and must not be divided by this. The flap and spoiler rows use a full scale of 16383,
// one less.
inline constexpr double host_token_engine_rpm_full = 16384.0;           // ENGINEn_RPM: 100 %
// Divide a difference of two TICK readings to get seconds: 90 ticks are 5 s. One tick is about 56
// ms, so shorter intervals can't be resolved with it; SIM_TIME is already in seconds.
inline constexpr double host_token_ticks_per_second = 18.0;             // TICK

#endif  // __cplusplus

#endif  // VOLMAR_CORE_HOST_TOKENS_H
