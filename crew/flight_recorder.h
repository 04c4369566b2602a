// Flight data recorder (MSRP): while both power switches of the recorder panel are on and the
// aircraft flies faster than [system] msrp_speed_min, one tab-separated line of 31 parameters
// is appended to a text file in the recorder folder, every 54, 18, 9 or 3 ticks depending on
// the phase of flight. The nine digit wheels of the panel name the file and head it.
//
// Step:   start routine 9, tick step 13; recorder_close at module stop.
// Reads:  tokens 1, 3, 4, 5, 61, 71, 72, 604, 626, 627, 638, 753, 784, 786, 795 (its own
//         records); sens_heading_mag, sens_bank, sens_pitch, sens_vertical_velocity, sens_aoa,
//         sens_load_factor, sens_elevator_pos, sens_elevator_trim, sens_flaps, sens_on_ground
//         (bridge/sensor_layer); alt_std (systems/air_data); rv1_height_ap
//         (instruments/radio_altimeter); msrp_speed_min, msrp_one_file (core/settings); the
//         recorder folder (core/config_paths).
// Writes: the variables below; the recorder file; the gauge msrp_pult.
//
// The file is written with CR LF line ends through a buffer of its own, flushed when the header
// is written and when the file is closed; a frame never waits for more than that buffer.
// After recorder_max_lines data lines the file is emptied and starts again with its header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host_abi.h"

inline constexpr int recorder_digit_count = 9;
inline constexpr int32_t recorder_max_lines = 10000;
inline constexpr int32_t recorder_cover_open_angle = 90;  // the guard of the fast switch, degrees

struct RecorderPanel {
    int32_t power_1 = 0;                           // both power switches on: the recorder works
    int32_t power_2 = 0;
    int32_t fast = 0;                              // fast recording (guarded)
    int32_t fast_cover_open = 0;
    int32_t digits[recorder_digit_count] = {};     // D1..D9, each 0..9
    int32_t lamp_1 = 0;
    int32_t lamp_2 = 0;
};
extern RecorderPanel recorder_panel;

struct RecorderState {
    int32_t file_open = 0;
    int32_t lines_written = 0;   // since the file was opened or last emptied
    double elapsed = 0;          // recorded time, s
    double last_time = 0;        // simulation time at the last line, s
    int32_t record_due = 0;
    int32_t interval_count = 0;
    int32_t period = 54;         // ticks between lines
    int32_t low_altitude = 0;    // with hysteresis 300 / 350 m
    int32_t recording = 0;
    int32_t last_tick = 0;
    double last_sim_time = 0;
    int32_t blink_a = 0;
    int32_t blink_b = 0;
};
extern RecorderState recorder_state;

// Start routine 9: recorder settings.
void recorder_start();
// Tick step 13.
void recorder_update();
// Module stop: closes the recorder file if open.
void recorder_close();

// The file name for the panel digits: "msrp.txt" with one_file, else D5_D3D4_D1D2_D6D7D8D9.txt,
// after the folder. False (and an empty name) when the folder is empty or the name does not fit.
bool recorder_file_name(const char* folder, int32_t one_file, const int32_t digits[recorder_digit_count],
                        char* out, size_t size);

// The elapsed-time column: the value with 22 significant digits in the shorter of fixed and
// exponent notation, trailing zeros dropped and the decimal point kept ("12." for 12), cut to its first
// 11 characters.
void recorder_format_elapsed(double seconds, char* out, size_t size);

// The gauge of the recorder panel.
extern GaugeHeader gauge_header_msrp_pult;
