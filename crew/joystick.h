// Game-controller channels and buttons: fifteen analogue channels, each taken from any axis of
// any controller and shaped (inversion, exponent, gain, centre, filter), and sixty-three
// button commands, each bound to a button or a hat direction. The assignment is kept in
// joy.cfg (section [joy_DI]) and edited on the service page JoyService.
//
// Step:   module start step 4 (joystick_open), start routine 3, tick step 6; joystick_release
//         at module stop.
// Reads:  the controllers (platform/game_controllers); joy.cfg (core/config_paths); sens_tick,
//         sens_on_ground, sens_flaps (bridge/sensor_layer); the host's elevator-trim percent;
//         the channel flags, modes and settings of the autopilot (autopilot/autopilot_laws,
//         autopilot/mode_logic); current_view (bridge/sim_client); AZS_AT_Muft_1..4
//         (core/switch_states); trim_rate (core/lifecycle); nv_powered, nv_working
//         (nav_computer/nv_computer).
// Writes: the variables below; host events (ailerons, rudder, throttles, brakes, spoilers,
//         trim, views, flaps, gear, reversers, autothrottle off); spoiler_lever,
//         spoiler_resend_flag (core/spoiler_lever); nose_handle, wheel_trim_switch_picture
//         (core/flight_controls); elev_trim_units, aps_trim_up/down (autopilot/
//         autopilot_laws); bank_knob, nav_key, go_around_request and the req_* requests, and
//         through sau_heading_step, sau_pitch_step the heading knob, selected_heading,
//         pitch_set, ap_vert_mode (autopilot/mode_logic); turn_handle_held, and through
//         at_speed_key_step the rocker and at_speed_set (autopilot/control_panels);
//         pvi_count_switch, pvi_point_selector (nav_computer/pvi_panel); joy.cfg; the gauge
//         JoyService.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host_abi.h"
#include "platform/game_controllers.h"

inline constexpr int joy_channel_count = 15;  // channels 1..15
inline constexpr int joy_command_count = 63;  // commands 1..63
inline constexpr int joy_button_image_size = 256;
inline constexpr int32_t joy_hat_code_base = 200;  // 200 + 10·hat + direction
inline constexpr int32_t joy_status_complete = 36;
inline constexpr double joy_output_limit = 21300.0;

struct JoyChannel {
    int32_t controller = -1;  // JoyKanal_
    int32_t axis = 0;         // AxesKanal_
    double gain = 1.0;        // KoefKanal_ ÷ 100, 0.1..2.0
    double centre = 0.0;      // CenterKanal_ ÷ 100, −0.9..+0.9
    double filter = 0.0;      // FilterKanal_, 0..100
    double exponent = 1.0;    // LinearKanal_ ÷ 100, 1.0..2.5
    int32_t inversion = 1;    // InvKanal_, +1 or −1
    int32_t enabled = 0;
    double filtered = 0.0;
    double output = 0.0;
};

struct JoyCommand {
    int32_t controller = -1;  // KeyJoy_
    int32_t button = 0;       // KeyButton_: 0..127 a button, 200..237 a hat direction
    int32_t switch_mode = 0;  // Switch_
    int32_t state = 0;
    int32_t last = 0;
    int32_t enabled = 0;
};

// Index 0 unused: channels and commands are numbered from 1 as on the page and in joy.cfg.
extern JoyChannel joy_channels[joy_channel_count + 1];
extern JoyCommand joy_commands[joy_command_count + 1];
extern const char joy_channel_names[joy_channel_count + 1][30];
extern const char joy_command_names[joy_command_count + 1][31];
extern int32_t joy_trim_delta;  // dinp_trim_delta: read and written, no other use
extern int32_t joy_load_request;
extern int32_t joy_save_request;
extern int32_t joy_status;  // 36 when the last load or save had every key, else 0

// Outputs of the channels and commands that other systems read.
extern double joy_elevator;           // channel 1: control-column position for the pitch laws
extern int32_t joy_elevator_active;   // channel 1 enabled this frame
extern uint8_t joy_nose_wheel_command;  // 1 toggle (short press), 255 held (NOSE WHEEL_TOGGLE)
extern int32_t radio_selector;        // 2 COM 1, 0 COM 2
extern int32_t joy_look_countdown;

// Module start, step 4: opens the controller layer and enumerates the game controllers.
void joystick_open();
// Module stop: releases the game controllers and the controller layer.
void joystick_release();
// Start routine 3: trim and flap simulation-variable ids, the load request.
void joystick_start();
// Tick step 6.
void joystick_update();

// One shaping step of a channel from its axis reading; returns the new output.
double joy_shape(JoyChannel& channel, double axis_value);

// The per-controller images the commands read: the axis values, and the 256-entry button image
// (0..127 buttons, 200 + 10·hat + direction the hat directions).
double joy_axis_value(int controller, int axis);
int32_t joy_button_state(int controller, int32_t code);
int32_t joy_hat_reading(int controller, int hat);
// The same by instance identifier (0 when no attached controller has it).
double joy_axis_value_by_guid(const ControllerGuid& guid, int axis);
int32_t joy_button_state_by_guid(const ControllerGuid& guid, int32_t code);
int32_t joy_hat_reading_by_guid(const ControllerGuid& guid, int hat);

// joy.cfg: load and save now (the requests call these from the tick).
void joy_config_load(const char* path);
void joy_config_save(const char* path);

// The service page: the selected channel and command, and the cover of the save button.
extern int32_t joy_page_channel;
extern int32_t joy_page_command;
extern int32_t joy_page_cover_open;

extern GaugeHeader gauge_header_JoyService;
