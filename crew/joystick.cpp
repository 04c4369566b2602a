#include "crew/joystick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/config_paths.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/flight_controls.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
// spoiler_resend_flag of core/spoiler_lever.h (whose constants core/flight_controls.h repeats)
extern int32_t spoiler_resend_flag;
#include "core/switch_states.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/pvi_panel.h"
#include "platform/profile.h"

JoyChannel joy_channels[joy_channel_count + 1];
JoyCommand joy_commands[joy_command_count + 1];
int32_t joy_trim_delta = 25;
int32_t joy_load_request = 0;
int32_t joy_save_request = 0;
int32_t joy_status = 0;
double joy_elevator = 0;
int32_t joy_elevator_active = 0;
uint8_t joy_nose_wheel_command = 0;
int32_t radio_selector = 2;
int32_t joy_look_countdown = 0;

const char joy_channel_names[joy_channel_count + 1][30] = {
    "",           "ELEVATOR",   "AILERONS",   "RUDDER",     "THROTTLE 1", "THROTTLE 2",
    "THROTTLE 3", "THROTTLE 4", "REZERVE",    "LEFT_BRAKE", "RIGHT_BRAKE", "DIFF_BRAKES",
    "SPOILERS",   "REZERVE",    "AP TURN HANDLE", "NOSE WHEEL HANDLE"};

const char joy_command_names[joy_command_count + 1][31] = {
    "",
    "STAB UP", "STAB DOWN", "ELEVATOR TRIM UP", "ELEVATOR TRIM DOWN", "RESERVE", "RESERVE", "BRAKES",
    "BRAKE LEFT", "BRAKE RIGHT", "LOOK FORWARD", "LOOK FORWARD RIGHT", "LOOK RIGHT", "LOOK BACK RIGHT",
    "LOOK BACK", "LOOK BACK LEFT", "LOOK LEFT", "LOOK FORWARD LEFT", "NOSE WHEEL_TOGGLE", "REVERS",
    "RUDDER_TRIM_LEFT", "RUDDER_TRIM_RIGHT", "FLAPS UP", "FLAPS_DOWN", "GEAR_UP", "GEAR_DOWN", "AP OFF",
    "AT OFF", "AP TURN HANDLE ON", "SPOILERS +", "SPOILERS -", "GO AROUND", "COM 1", "COM 2", "COM TOGGLE",
    "NV-PB SCHISL", "NV-PB P-31-4 NEXT PPM", "AP ON", "APS ON", "APS OFF", "AP H", "AP M", "AP V", "AT ON",
    "AT OFF", "AP GORIZ", "AP VERTIC", "AP NAV KEY APR", "AP NAV KEY HEAD", "AP NAV KEY NV-PB", "AP PITCH ON",
    "AP PITCH OFF", "AP BANK ON", "AP BANK OFF", "AP YAW ON", "AP YAW OFF", "AT SPEED +", "AT SPEED -",
    "AP HEADING >>", "AP HEADING PLUS", "AP HEADING MINUS", "AP PITCH >>", "AP PITCH UP", "AP PITCH DOWN"};

namespace {

// Channel numbers.
enum Channel : int {
    ch_elevator = 1, ch_ailerons, ch_rudder, ch_throttle_1, ch_throttle_2, ch_throttle_3, ch_throttle_4,
    ch_reserve_8, ch_left_brake, ch_right_brake, ch_diff_brakes, ch_spoilers, ch_reserve_13, ch_turn_handle,
    ch_nose_wheel
};

// Command numbers.
enum Command : int {
    cmd_stab_up = 1, cmd_stab_down, cmd_trim_up, cmd_trim_down, cmd_brakes = 7, cmd_brake_left, cmd_brake_right,
    cmd_look_first, cmd_look_last = 17, cmd_nose_toggle, cmd_revers, cmd_flaps_up = 22, cmd_flaps_down,
    cmd_gear_up, cmd_gear_down, cmd_ap_off, cmd_at_off_events, cmd_turn_handle, cmd_spoilers_up,
    cmd_spoilers_down, cmd_go_around, cmd_com_1, cmd_com_2, cmd_com_toggle, cmd_nv_count, cmd_nv_next_point,
    cmd_ap_on, cmd_aps_on, cmd_aps_off, cmd_ap_h, cmd_ap_m, cmd_ap_v, cmd_at_on, cmd_at_off, cmd_ap_goriz,
    cmd_ap_vertic, cmd_nav_apr, cmd_nav_head, cmd_nav_nvpb, cmd_pitch_on, cmd_pitch_off, cmd_bank_on,
    cmd_bank_off, cmd_yaw_on, cmd_yaw_off, cmd_at_speed_up, cmd_at_speed_down, cmd_heading_fast, cmd_heading_plus,
    cmd_heading_minus, cmd_pitch_fast, cmd_pitch_up, cmd_pitch_down
};
static_assert(cmd_pitch_down == joy_command_count, "63 commands");

// Host events.
constexpr uint32_t ev_ailerons = 65695, ev_rudder = 65696, ev_trim = 65706, ev_brakes = 65588;
constexpr uint32_t ev_brake_left = 65720, ev_brake_right = 65721;
constexpr uint32_t ev_axis_brake_left = 66387, ev_axis_brake_right = 66388;
constexpr uint32_t ev_throttle[4] = {66420, 66423, 66426, 66429};
constexpr uint32_t ev_look[8] = {65734, 65856, 65672, 65857, 65735, 65855, 65671, 65854};
constexpr uint32_t ev_view_return = 66415;
constexpr uint32_t ev_reverse[4] = {65966, 65971, 65976, 65981};
constexpr uint32_t ev_flaps_up = 65759, ev_flaps_down = 65758, ev_gear_up = 66079, ev_gear_down = 66080;
constexpr uint32_t ev_at_off[2] = {66094, 66097};
constexpr uint32_t ev_spoilers = 65786;

// Channel law.
constexpr double axis_full = 16383.0;
constexpr double centre_scale = 16384.0;
constexpr double throttle_span = 32767.0;
constexpr double diff_brake_threshold = 8192.0;   // × rudder gain
constexpr double diff_brake_ramp_step = 910.0;    // per tick
constexpr double brake_full = -16384.0;
constexpr double spoiler_percent_scale = 327.67;
constexpr double spoiler_ground_full_at = 70.0;
constexpr double turn_handle_deg_per_unit = -0.001831;   // ±30° at full deflection
constexpr double nose_handle_per_unit = -0.004;
constexpr double nose_handle_limit = 65.0;

// Commands.
constexpr double trim_percent_to_units = 163.84;
constexpr double stab_step_flaps_out = 66, stab_step = 33;
constexpr double flaps_out_above = 2048;
constexpr double stab_max = 16384;
constexpr double stab_nose_down_limit_pct = -16.666;
constexpr double stab_nose_down_value = -2730;
constexpr double elev_trim_limit = 2621.44;
constexpr int32_t stab_picture_up = 0, stab_picture_idle = 1, stab_picture_down = 2;
constexpr int32_t look_release_frames = 2;
constexpr int32_t view_2d_cockpit = 1;
constexpr int32_t nose_count_max = 128, nose_long_press = 21;
constexpr uint8_t nose_command_toggle = 1, nose_command_hold = 255;
constexpr double spoiler_steps[] = {0, 26.3, 52.6, 78.9, 100};
constexpr int32_t com_1_selected = 2, com_2_selected = 0;
constexpr int32_t pvi_point_last = 11, pvi_point_stepping_max = 10;
constexpr double heading_step = 0.2, heading_fast = 5;
constexpr double pitch_step = 0.01, pitch_fast = 3;
constexpr int32_t hat_step = 4500;
constexpr int hat_directions = 8;
constexpr int hat_images = 8;

// The per-controller input images.
struct ControllerImage {
    double axes[controller_axis_max];
    uint8_t buttons[joy_button_image_size];
    int32_t hats[hat_images];
    int32_t hats_previous[hat_images];
};
ControllerImage images[controller_max];
int images_count = 0;

// Simulation variables looked up at start.
int32_t units_percent = -1, units_position = -1;
int32_t var_elevator_trim = -1, var_aileron_trim = -1, var_rudder_trim = -1, var_flap_positions = -1,
        var_flap_index = -1;

// State kept between frames.
int32_t last_tick = 0;
double stab_target = 0;
double ramp_left = 0, ramp_right = 0;
int32_t nose_count = 0;

bool tick_moved() { return sens_tick != last_tick; }

void send(uint32_t id, double value) { send_key_event(id, value); }

// ---------------------------------------------------------------------------------------------
// Images

void fill_images() {
    images_count = controller_count();
    for (int c = 0; c < images_count; ++c) {
        ControllerImage& im = images[c];
        const ControllerState& st = controller_state(c);
        const int axes = controller_axis_count(c);
        for (int a = 0; a < axes; ++a) im.axes[a] = st.axes[a];
        const int buttons = controller_button_count(c);
        for (int b = 0; b < buttons; ++b) im.buttons[b] = (st.buttons[b] & controller_button_down) != 0 ? 1 : 0;
        const int hats = controller_hat_count(c);
        for (int h = 0; h < hats; ++h) {
            im.hats[h] = st.hats[h];
            if (im.hats[h] == im.hats_previous[h]) continue;
            uint8_t* dirs = &im.buttons[joy_hat_code_base + 10 * h];
            std::fill(dirs, dirs + hat_directions, uint8_t{0});
            if (im.hats[h] != controller_hat_centred) {
                const int k = std::clamp(im.hats[h] / hat_step, 0, hat_directions - 1);
                dirs[k] = 1;
            }
            im.hats_previous[h] = im.hats[h];
        }
    }
}

bool valid_controller(int c) { return c >= 0 && c < images_count; }

// ---------------------------------------------------------------------------------------------
// Channels

double rudder_gain() { return joy_channels[ch_rudder].gain; }
bool rudder_channel() { return joy_channels[ch_rudder].enabled != 0; }
double rudder_output() { return joy_channels[ch_rudder].output; }

bool autothrottle_holds(int engine) {
    static int32_t* const clutch[4] = {&AZS_AT_Muft_1, &AZS_AT_Muft_2, &AZS_AT_Muft_3, &AZS_AT_Muft_4};
    return at_mode != 0 && (at_main != 0 || at_backup != 0) && *clutch[engine] != 0;
}

void diff_brakes(double output) {
    const double value = -std::trunc(output);
    if (!rudder_channel()) {
        send(ev_axis_brake_left, value);
        send(ev_axis_brake_right, value);
        return;
    }
    const double threshold = rudder_gain() * diff_brake_threshold;
    if (rudder_output() > threshold) {
        send(ev_axis_brake_left, value);
        if (tick_moved()) {
            ramp_right = std::max(ramp_right - diff_brake_ramp_step, brake_full);
            send(ev_axis_brake_right, ramp_right);
        }
    } else if (rudder_output() < -threshold) {
        send(ev_axis_brake_right, value);
        if (tick_moved()) {
            ramp_left = std::max(ramp_left - diff_brake_ramp_step, brake_full);
            send(ev_axis_brake_left, ramp_left);
        }
    } else {
        send(ev_axis_brake_left, value);
        send(ev_axis_brake_right, value);
        ramp_left = ramp_right = value;
    }
}

void channel_output(int n, double output) {
    switch (n) {
        case ch_elevator:
            if (ap_vert_mode == 0) joy_elevator = output;
            break;
        case ch_ailerons:
            if (bank_main == 0 && bank_backup == 0) send(ev_ailerons, output);
            break;
        case ch_rudder:
            if (yaw_main == 0 && yaw_backup == 0 && yaw_damper_override == 0) send(ev_rudder, output);
            break;
        case ch_throttle_1:
        case ch_throttle_2:
        case ch_throttle_3:
        case ch_throttle_4: {
            const int engine = n - ch_throttle_1;
            if (output < axis_full && !autothrottle_holds(engine)) {
                const double m = std::clamp((axis_full - output) / throttle_span, 0.0, 1.0);
                const double value = axis_full - throttle_span * m;
                send(ev_throttle[engine], -std::trunc(value));
            }
            break;
        }
        case ch_left_brake:
            send(ev_axis_brake_left, -std::trunc(output));
            break;
        case ch_right_brake:
            send(ev_axis_brake_right, -std::trunc(output));
            break;
        case ch_diff_brakes:
            diff_brakes(output);
            break;
        case ch_spoilers: {
            const double percent = std::clamp(-(output - axis_full) / spoiler_percent_scale, 0.0, 100.0);
            spoiler_lever = percent;
            const double command = percent >= spoiler_ground_full_at && sens_on_ground != 0 ? 100.0 : percent;
            send(ev_spoilers, command * spoiler_event_per_percent);
            break;
        }
        case ch_turn_handle:
            if (turn_handle_held != 0) bank_knob = output * turn_handle_deg_per_unit;
            break;
        case ch_nose_wheel:
            nose_handle = std::clamp(output * nose_handle_per_unit, -nose_handle_limit, nose_handle_limit);
            break;
        default:
            break;
    }
}

void update_channels() {
    for (int n = 1; n <= joy_channel_count; ++n) {
        JoyChannel& ch = joy_channels[n];
        ch.enabled = valid_controller(ch.controller) && ch.axis >= 0 && ch.axis < controller_axis_count(ch.controller)
                         ? 1
                         : 0;
        if (ch.enabled == 0) continue;
        joy_shape(ch, images[ch.controller].axes[ch.axis]);
    }
    joy_elevator_active = joy_channels[ch_elevator].enabled;
    for (int n = 1; n <= joy_channel_count; ++n) {
        if (joy_channels[n].enabled != 0) channel_output(n, joy_channels[n].output);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

bool held(int n) { return joy_commands[n].enabled != 0 && joy_commands[n].state != 0; }
bool pressed(int n) { return held(n) && joy_commands[n].last == 0; }
bool released(int n) { return joy_commands[n].enabled != 0 && joy_commands[n].state == 0 && joy_commands[n].last != 0; }

void read_commands() {
    for (int n = 1; n <= joy_command_count; ++n) {
        JoyCommand& c = joy_commands[n];
        c.last = c.state;
        c.enabled = c.controller != -1 ? 1 : 0;
        c.state = joy_button_state(c.controller, c.button);
    }
}

double elevator_trim_percent() {
    if (panel_services == nullptr || var_elevator_trim < 0) return 0.0;
    return panel_services->sim_var_read(var_elevator_trim, units_percent, 0);
}

void stabilizer_commands() {
    const bool up = held(cmd_stab_up), down = held(cmd_stab_down);
    if (joy_commands[cmd_stab_up].enabled == 0 && joy_commands[cmd_stab_down].enabled == 0) return;
    const double percent = elevator_trim_percent();
    const double step = sens_flaps > flaps_out_above ? stab_step_flaps_out : stab_step;
    if (up || down) {
        if (tick_moved() || (pressed(cmd_stab_up) || pressed(cmd_stab_down))) {
            stab_target = up ? std::min(percent * trim_percent_to_units + step, stab_max)
                             : std::max(percent * trim_percent_to_units - step, 0.0);
        }
        send(ev_trim, stab_target);
        aps_trim_up = 0;
        aps_trim_down = 0;
    }
    wheel_trim_switch_picture = up ? stab_picture_up : down ? stab_picture_down : stab_picture_idle;
    if (percent < stab_nose_down_limit_pct) send(ev_trim, stab_nose_down_value);
}

void trim_wheel_commands() {
    if (pitch_main != 0 || pitch_backup != 0 || !tick_moved()) return;
    if (held(cmd_trim_up)) elev_trim_units -= trim_rate;
    if (held(cmd_trim_down)) elev_trim_units += trim_rate;
    elev_trim_units = std::clamp(elev_trim_units, -elev_trim_limit, elev_trim_limit);
}

void brake_commands() {
    if (held(cmd_brakes)) {
        if (!rudder_channel()) {
            send(ev_brakes, 0);
        } else {
            const double threshold = rudder_gain() * diff_brake_threshold;
            const bool left = rudder_output() > threshold, right = rudder_output() < -threshold;
            if (left || !right) send(ev_brake_left, 0);
            if (right || !left) send(ev_brake_right, 0);
        }
    }
    if (held(cmd_brake_left)) send(ev_brake_left, 0);
    if (held(cmd_brake_right)) send(ev_brake_right, 0);
}

void look_commands() {
    for (int n = cmd_look_first; n <= cmd_look_last; ++n) {
        if (held(n)) {
            send(ev_look[n - cmd_look_first], 0);
            joy_look_countdown = look_release_frames;
            return;
        }
    }
    if (current_view != view_2d_cockpit) {
        joy_look_countdown = 0;
        return;
    }
    if (joy_look_countdown > 0 && --joy_look_countdown == 0) send(ev_view_return, 0);
}

void nose_wheel_command() {
    if (held(cmd_nose_toggle)) {
        nose_count = std::min(nose_count + 1, nose_count_max);
        if (nose_count >= nose_long_press) joy_nose_wheel_command = nose_command_hold;
    } else if (released(cmd_nose_toggle)) {
        if (nose_count < nose_long_press) joy_nose_wheel_command = nose_command_toggle;
        nose_count = 0;
    }
}

void spoiler_step(int direction) {
    if (direction > 0) {
        for (double s : spoiler_steps) {
            if (s > spoiler_lever) {
                spoiler_lever = s;
                break;
            }
        }
    } else {
        for (auto it = std::rbegin(spoiler_steps); it != std::rend(spoiler_steps); ++it) {
            if (*it < spoiler_lever) {
                spoiler_lever = *it;
                break;
            }
        }
    }
    spoiler_resend_flag = 1;
}

void autopilot_commands() {
    if (held(cmd_ap_off)) req_ap_off = 1;
    if (held(cmd_at_off_events)) {
        for (uint32_t e : ev_at_off) send(e, 0);
    }
    if (joy_commands[cmd_turn_handle].enabled != 0) turn_handle_held = held(cmd_turn_handle) ? 1 : 0;
    if (pressed(cmd_go_around)) go_around_request = 1;

    struct Request {
        int command;
        int32_t* flag;
    };
    static const Request requests[] = {
        {cmd_ap_on, &req_ap_on},         {cmd_aps_on, &req_aps_on_main},   {cmd_aps_off, &req_aps_off},
        {cmd_ap_h, &req_alt_hold},       {cmd_ap_m, &req_mach_hold},       {cmd_ap_v, &req_speed_hold},
        {cmd_at_on, &req_at_on_main},    {cmd_at_off, &req_at_off},        {cmd_ap_goriz, &req_horiz},
        {cmd_ap_vertic, &req_vertic},    {cmd_pitch_on, &req_pitch_on_main}, {cmd_pitch_off, &req_pitch_off},
        {cmd_bank_on, &req_bank_on_main}, {cmd_bank_off, &req_bank_off},   {cmd_yaw_on, &req_yaw_on_main},
        {cmd_yaw_off, &req_yaw_off}};
    for (const Request& r : requests) {
        if (pressed(r.command)) *r.flag = 1;
    }
    if (pressed(cmd_nav_apr)) nav_key = nav_key_apr;
    if (pressed(cmd_nav_head)) nav_key = nav_key_head;
    if (pressed(cmd_nav_nvpb)) nav_key = nav_key_nvpb;

    for (int n : {cmd_at_speed_up, cmd_at_speed_down}) {
        if (!held(n)) continue;
        at_speed_key_step(n == cmd_at_speed_up ? 1 : -1);
    }

    if (tick_moved()) {
        const double factor = held(cmd_heading_fast) ? heading_fast : 1.0;
        for (int n : {cmd_heading_plus, cmd_heading_minus}) {
            if (held(n)) sau_heading_step((n == cmd_heading_plus ? heading_step : -heading_step) * factor);
        }
        const double pitch_factor = held(cmd_pitch_fast) ? pitch_fast : 1.0;
        for (int n : {cmd_pitch_up, cmd_pitch_down}) {
            if (held(n)) sau_pitch_step((n == cmd_pitch_up ? -pitch_step : pitch_step) * pitch_factor);
        }
    }
}

void radio_and_nv_commands() {
    if (pressed(cmd_com_1)) radio_selector = com_1_selected;
    if (pressed(cmd_com_2)) radio_selector = com_2_selected;
    if (pressed(cmd_com_toggle)) radio_selector = radio_selector == com_1_selected ? com_2_selected : com_1_selected;
    if (joy_commands[cmd_nv_count].enabled != 0) {
        if (joy_commands[cmd_nv_count].switch_mode != 0) {
            pvi_count_switch = held(cmd_nv_count) ? 1 : 0;
        } else if (pressed(cmd_nv_count)) {
            pvi_count_switch = pvi_count_switch != 0 ? 0 : 1;
        }
    }
    if (pressed(cmd_nv_next_point) && nv_powered != 0 && nv_working != 0) {
        if (pvi_point_selector >= 1 && pvi_point_selector <= pvi_point_stepping_max) {
            ++pvi_point_selector;
        } else if (pvi_point_selector == pvi_point_last) {
            pvi_point_selector = 0;
        }
    }
}

void update_commands() {
    stabilizer_commands();
    trim_wheel_commands();
    brake_commands();
    look_commands();
    nose_wheel_command();
    if (held(cmd_revers)) {
        for (uint32_t e : ev_reverse) send(e, 0);
    }
    if (pressed(cmd_flaps_up)) send(ev_flaps_up, 0);
    if (pressed(cmd_flaps_down)) send(ev_flaps_down, 0);
    if (pressed(cmd_gear_up)) send(ev_gear_up, 0);
    if (pressed(cmd_gear_down)) send(ev_gear_down, 0);
    if (pressed(cmd_spoilers_up)) spoiler_step(+1);
    if (pressed(cmd_spoilers_down)) spoiler_step(-1);
    autopilot_commands();
    radio_and_nv_commands();
}

// ---------------------------------------------------------------------------------------------
// joy.cfg

constexpr char section[] = "joy_DI";
constexpr char missing_text[] = "-2";
constexpr double missing_value = -2.0;
constexpr size_t channel_value_chars = 4, command_value_chars = 14;
constexpr double percent = 100.0;

struct ChannelLimits {
    double gain_min = 0.1, gain_max = 2.0;
    double centre_min = -0.9, centre_max = 0.9;
    double filter_min = 0, filter_max = 100;
    double exponent_min = 1.0, exponent_max = 2.5;
};
constexpr ChannelLimits limits;

void key_name(char* out, size_t size, const char* prefix, int n) { std::snprintf(out, size, "%s%d", prefix, n); }

// A value of the file as a decimal number read from its first `chars` characters; false when
// the key is missing.
bool read_value(const char* prefix, int n, size_t chars, const char* path, double& out) {
    char key[32];
    key_name(key, sizeof key, prefix, n);
    char text[16];
    profile_read_string(section, key, missing_text, text, std::min(sizeof text, chars + 1), path);
    const double v = std::strtod(text, nullptr);
    if (v == missing_value) return false;
    out = std::isfinite(v) ? v : 0.0;
    return true;
}

int32_t whole(double v) {
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

// The shortest text of the value with `digits` significant digits, keeping a decimal point on a
// whole number ("100." for 100), as settings files of this kind hold them; integers keep every
// digit.
void format_value(double v, int digits, char* out, size_t size) {
    if (v == std::trunc(v) && std::fabs(v) < 1e9) {
        char integer[16];
        digits = std::max(digits, std::snprintf(integer, sizeof integer, "%d", whole(std::fabs(v))));
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strpbrk(text, ".e") == nullptr) std::strncat(text, ".", sizeof text - std::strlen(text) - 1);
    std::snprintf(out, size, "%s", text);
}

bool write_value(const char* key, double v, int digits, const char* path) {
    char text[48];
    format_value(v, digits, text, sizeof text);
    return profile_write_string(section, key, text, path);
}

bool write_indexed(const char* prefix, int n, double v, int digits, const char* path) {
    char key[32];
    key_name(key, sizeof key, prefix, n);
    return write_value(key, v, digits, path);
}

// The keys of joy.cfg, one row each: the prefix (the index follows), how a file value is
// taken into the field (scaled, limited, truncated) and how the field is written back, with its
// significant digits.
template <typename Record>
struct ConfigKey {
    const char* prefix;
    int digits;
    double (*get)(const Record&);
    void (*set)(Record&, double);
};

constexpr char trim_delta_key[] = "dinp_trim_delta";
constexpr int trim_delta_digits = 3;

constexpr ConfigKey<JoyChannel> channel_keys[] = {
    {"JoyKanal_", 2, [](const JoyChannel& c) { return double(c.controller); }, [](JoyChannel& c, double v) { c.controller = whole(v); }},
    {"AxesKanal_", 2, [](const JoyChannel& c) { return double(c.axis); }, [](JoyChannel& c, double v) { c.axis = whole(v); }},
    {"KoefKanal_", 3, [](const JoyChannel& c) { return std::round(c.gain * percent); },
     [](JoyChannel& c, double v) { c.gain = std::clamp(v / percent, limits.gain_min, limits.gain_max); }},
    {"CenterKanal_", 3, [](const JoyChannel& c) { return std::round(c.centre * percent); },
     [](JoyChannel& c, double v) { c.centre = std::clamp(v / percent, limits.centre_min, limits.centre_max); }},
    {"FilterKanal_", 3, [](const JoyChannel& c) { return c.filter; },
     [](JoyChannel& c, double v) { c.filter = std::clamp(double(whole(v)), limits.filter_min, limits.filter_max); }},
    {"LinearKanal_", 3, [](const JoyChannel& c) { return std::round(c.exponent * percent); },
     [](JoyChannel& c, double v) { c.exponent = std::clamp(v / percent, limits.exponent_min, limits.exponent_max); }},
    {"InvKanal_", 1, [](const JoyChannel& c) { return double(c.inversion); },
     [](JoyChannel& c, double v) { c.inversion = whole(v) < 0 ? -1 : 1; }},
};

constexpr ConfigKey<JoyCommand> command_keys[] = {
    {"KeyJoy_", 3, [](const JoyCommand& c) { return double(c.controller); }, [](JoyCommand& c, double v) { c.controller = whole(v); }},
    {"KeyButton_", 3, [](const JoyCommand& c) { return double(c.button); }, [](JoyCommand& c, double v) { c.button = whole(v); }},
    {"Switch_", 3, [](const JoyCommand& c) { return double(c.switch_mode); },
     [](JoyCommand& c, double v) { c.switch_mode = whole(v) != 0 ? 1 : 0; }},
};

}  // namespace

// ---------------------------------------------------------------------------------------------

double joy_shape(JoyChannel& ch, double axis_value) {
    if (!std::isfinite(axis_value)) axis_value = 0.0;
    const double h = -std::trunc(axis_value) * ch.inversion;
    const double u = h > 0 ? axis_full : -axis_full;
    const double y = std::pow(h / u, ch.exponent) * u;
    const double z = ch.gain * y - ch.centre * centre_scale;
    ch.filtered += (1.0 - ch.filter / 100.0) * (z - ch.filtered);
    if (!std::isfinite(ch.filtered)) ch.filtered = 0.0;
    ch.output = std::clamp(ch.filtered, -joy_output_limit, joy_output_limit);
    return ch.output;
}

double joy_axis_value(int c, int axis) {
    return valid_controller(c) && axis >= 0 && axis < controller_axis_count(c) ? images[c].axes[axis] : 0.0;
}

int32_t joy_button_state(int c, int32_t code) {
    if (!valid_controller(c) || code < 0 || code >= joy_button_image_size) return 0;
    return images[c].buttons[code];
}

int32_t joy_hat_reading(int c, int hat) {
    return valid_controller(c) && hat >= 0 && hat < controller_hat_count(c) ? images[c].hats[hat]
                                                                           : controller_hat_centred;
}

double joy_axis_value_by_guid(const ControllerGuid& guid, int axis) { return joy_axis_value(controller_find(guid), axis); }
int32_t joy_button_state_by_guid(const ControllerGuid& guid, int32_t code) {
    return joy_button_state(controller_find(guid), code);
}
int32_t joy_hat_reading_by_guid(const ControllerGuid& guid, int hat) {
    return joy_hat_reading(controller_find(guid), hat);
}

void joy_config_load(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        joy_status = 0;
        return;
    }
    bool complete = true;
    double v = 0;
    for (int n = 1; n <= joy_channel_count; ++n) {
        for (const ConfigKey<JoyChannel>& key : channel_keys) {
            if (read_value(key.prefix, n, channel_value_chars, path, v)) key.set(joy_channels[n], v); else complete = false;
        }
    }
    for (int n = 1; n <= joy_command_count; ++n) {
        for (const ConfigKey<JoyCommand>& key : command_keys) {
            if (read_value(key.prefix, n, command_value_chars, path, v)) key.set(joy_commands[n], v); else complete = false;
        }
    }
    joy_trim_delta = profile_read_int(section, trim_delta_key, joy_trim_delta, path);
    joy_status = complete ? joy_status_complete : 0;
}

void joy_config_save(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        joy_status = 0;
        return;
    }
    bool ok = write_value(trim_delta_key, joy_trim_delta, trim_delta_digits, path);
    for (int n = 1; n <= joy_channel_count; ++n) {
        for (const ConfigKey<JoyChannel>& key : channel_keys) {
            ok = write_indexed(key.prefix, n, key.get(joy_channels[n]), key.digits, path) && ok;
        }
    }
    for (int n = 1; n <= joy_command_count; ++n) {
        for (const ConfigKey<JoyCommand>& key : command_keys) {
            ok = write_indexed(key.prefix, n, key.get(joy_commands[n]), key.digits, path) && ok;
        }
    }
    joy_status = ok ? joy_status_complete : 0;
}

void joystick_open() {
    controllers_open();
    images_count = controller_count();
    for (ControllerImage& im : images) {
        im = ControllerImage{};
        std::fill(std::begin(im.hats), std::end(im.hats), controller_hat_centred);
        std::fill(std::begin(im.hats_previous), std::end(im.hats_previous), controller_hat_centred);
    }
}

void joystick_release() {
    controllers_close();
    images_count = 0;
}

void joystick_start() {
    for (JoyCommand& c : joy_commands) c = JoyCommand{};
    for (JoyChannel& ch : joy_channels) ch = JoyChannel{};
    joy_load_request = 1;
    joy_save_request = 0;
    last_tick = sens_tick;
    nose_count = 0;
    joy_look_countdown = 0;
    if (panel_services == nullptr) return;
    units_percent = panel_services->units_lookup("percent");
    units_position = panel_services->units_lookup("position");
    var_elevator_trim = panel_services->sim_var_lookup("ELEVATOR TRIM PCT");
    var_aileron_trim = panel_services->sim_var_lookup("AILERON TRIM PCT");
    var_rudder_trim = panel_services->sim_var_lookup("RUDDER TRIM PCT");
    var_flap_positions = panel_services->sim_var_lookup("FLAPS NUM HANDLE POSITIONS");
    var_flap_index = panel_services->sim_var_lookup("FLAPS HANDLE INDEX");
}

void joystick_update() {
    controllers_poll();
    fill_images();
    if (joy_load_request != 0) {
        joy_config_load(joy_config_path());
        joy_load_request = 0;
    }
    if (joy_save_request != 0) {
        joy_config_save(joy_config_path());
        joy_save_request = 0;
    }
    if (images_count > 0) {
        update_channels();
        read_commands();
        update_commands();
    } else {
        joy_elevator_active = 0;
    }
    last_tick = sens_tick;
}

// ---------------------------------------------------------------------------------------------
// The service page JoyService: a channel block (channel, controller, axis, inversion, gain,
// centre, filter, exponent, live output), a command block (command, controller, button code,
// switch mode, live state) and the status with the load button and the covered save button.
// Each row has a step-down area at its left and a step-up area at its right.

int32_t joy_page_channel = 1;
int32_t joy_page_command = 1;
int32_t joy_page_cover_open = 0;

namespace {

using namespace gauge;

namespace bitmap_id {
constexpr int32_t page = 27410;
constexpr int32_t output_bar = 27411;
constexpr int32_t save_cover = 27412;  // needle: 200° closed, 0 open
}  // namespace bitmap_id

enum Row : int {
    row_channel, row_channel_controller, row_axis, row_inversion, row_gain, row_centre, row_filter, row_exponent,
    row_output, row_command, row_command_controller, row_button, row_switch, row_status, row_count
};
constexpr int32_t row_y0 = 20, row_dy = 30, text_x = 50;
constexpr int32_t step_w = 30, step_h = 25, minus_x = 10, plus_x = 440;
constexpr int32_t load_x = 200, save_x = 320, button_w = 60;
constexpr int32_t cover_closed_angle = 200;
constexpr double output_bar_px_per_unit = 150.0 / joy_output_limit;
constexpr double gain_step = 0.01, centre_step = 0.01, filter_step = 1, exponent_step = 0.02;
constexpr int32_t command_big_step = 10;

constexpr int32_t row_y(int row) { return row_y0 + row * row_dy; }

int32_t wrap(int32_t v, int32_t low, int32_t high) {
    if (high < low) return low;
    if (v > high) return low;
    if (v < low) return high;
    return v;
}

JoyChannel& page_channel() { return joy_channels[std::clamp(joy_page_channel, 1, joy_channel_count)]; }
JoyCommand& page_command() { return joy_commands[std::clamp(joy_page_command, 1, joy_command_count)]; }

// The button codes of a controller in page order: its buttons, then the directions of its hats.
int32_t code_step(int controller, int32_t code, int direction) {
    int32_t codes[controller_button_max + controller_hat_max * hat_directions];
    int n = 0;
    for (int b = 0; b < controller_button_count(controller); ++b) codes[n++] = b;
    for (int h = 0; h < controller_hat_count(controller); ++h) {
        for (int k = 0; k < hat_directions; ++k) codes[n++] = joy_hat_code_base + 10 * h + k;
    }
    if (n == 0) return 0;
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (codes[i] == code) at = i;
    }
    if (at < 0) return direction > 0 ? codes[0] : codes[n - 1];
    return codes[(at + direction + n) % n];
}

void page_step(int row, int direction, bool right) {
    JoyChannel& ch = page_channel();
    JoyCommand& cmd = page_command();
    const int32_t count = controller_count();
    switch (row) {
        case row_channel:
            joy_page_channel = wrap(joy_page_channel + direction, 1, joy_channel_count);
            break;
        case row_channel_controller:
            ch.controller = wrap(ch.controller + direction, -1, count - 1);
            break;
        case row_axis:
            ch.axis = wrap(ch.axis + direction, 0, controller_axis_count(ch.controller) - 1);
            break;
        case row_inversion:
            ch.inversion = -ch.inversion;
            break;
        case row_gain:
            ch.gain = std::clamp(ch.gain + direction * gain_step, limits.gain_min, limits.gain_max);
            break;
        case row_centre:
            ch.centre = std::clamp(ch.centre + direction * centre_step, limits.centre_min, limits.centre_max);
            break;
        case row_filter:
            ch.filter = std::clamp(ch.filter + direction * filter_step, limits.filter_min, limits.filter_max);
            break;
        case row_exponent:
            ch.exponent = std::clamp(ch.exponent + direction * exponent_step, limits.exponent_min, limits.exponent_max);
            break;
        case row_command: {
            const int32_t next = joy_page_command + direction * (right ? command_big_step : 1);
            joy_page_command = next > joy_command_count ? 1 : next < 1 ? joy_command_count : next;
            break;
        }
        case row_command_controller:
            cmd.controller = wrap(cmd.controller + direction, -1, count - 1);
            break;
        case row_button:
            cmd.button = code_step(cmd.controller, cmd.button, direction);
            break;
        case row_switch:
            cmd.switch_mode = cmd.switch_mode != 0 ? 0 : 1;
            break;
        default:
            break;
    }
}

template <int Row, int Direction>
int32_t HOSTAPI page_click(const PixelPoint*, uint32_t flags) {
    page_step(Row, Direction, is_right_click(flags));
    return 1;
}

int32_t HOSTAPI load_click(const PixelPoint*, uint32_t) {
    joy_load_request = 1;
    return 1;
}

int32_t HOSTAPI save_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        joy_page_cover_open = joy_page_cover_open != 0 ? 0 : 1;
    } else if (is_left_click(flags) && joy_page_cover_open != 0) {
        joy_save_request = 1;
    }
    return 1;
}

void controller_label(int32_t c, char* out, size_t size) {
    if (c < 0 || c >= controller_count()) {
        std::snprintf(out, size, "%d none", c);
    } else {
        std::snprintf(out, size, "%d %.40s", c, controller_name(c));
    }
}

void button_label(int32_t c, int32_t code, char* out, size_t size) {
    char name[64] = "";
    if (code >= joy_hat_code_base) {
        const int hat = (code - joy_hat_code_base) / 10, k = (code - joy_hat_code_base) % 10;
        char hat_name[32];
        controller_hat_name(c, hat, hat_name, sizeof hat_name);
        std::snprintf(name, sizeof name, "%s dir %d", hat_name, k);
    } else {
        controller_button_name(c, code, name, sizeof name);
    }
    std::snprintf(out, size, "%d %s", code, name);
}

template <int Row>
double HOSTAPI row_value(const GaugeElement*) {
    const JoyChannel& ch = page_channel();
    const JoyCommand& cmd = page_command();
    switch (Row) {
        case row_channel: return joy_page_channel;
        case row_channel_controller: return ch.controller;
        case row_axis: return ch.axis;
        case row_inversion: return ch.inversion;
        case row_gain: return ch.gain;
        case row_centre: return ch.centre;
        case row_filter: return ch.filter;
        case row_exponent: return ch.exponent;
        case row_output: return ch.output;
        case row_command: return joy_page_command;
        case row_command_controller: return cmd.controller;
        case row_button: return cmd.button;
        case row_switch: return cmd.switch_mode;
        case row_status: return joy_status;
        default: return 0;
    }
}

template <int Row>
const char* HOSTAPI row_text(const GaugeElement*) {
    static char text[96];
    const JoyChannel& ch = page_channel();
    const JoyCommand& cmd = page_command();
    char part[80];
    switch (Row) {
        case row_channel:
            std::snprintf(text, sizeof text, "CHANNEL %2d %s", joy_page_channel, joy_channel_names[joy_page_channel]);
            break;
        case row_channel_controller:
        case row_command_controller:
            controller_label(Row == row_channel_controller ? ch.controller : cmd.controller, part, sizeof part);
            std::snprintf(text, sizeof text, "JOY %s", part);
            break;
        case row_axis:
            controller_axis_name(ch.controller, ch.axis, part, sizeof part);
            std::snprintf(text, sizeof text, "AXIS %d %s %6.0f", ch.axis, part, joy_axis_value(ch.controller, ch.axis));
            break;
        case row_inversion: std::snprintf(text, sizeof text, "INV %+d", ch.inversion); break;
        case row_gain: std::snprintf(text, sizeof text, "KOEF %4.2f", ch.gain); break;
        case row_centre: std::snprintf(text, sizeof text, "CENTER %+5.2f", ch.centre); break;
        case row_filter: std::snprintf(text, sizeof text, "FILTER %3.0f", ch.filter); break;
        case row_exponent: std::snprintf(text, sizeof text, "LINEAR %4.2f", ch.exponent); break;
        case row_output: std::snprintf(text, sizeof text, "OUT %7.0f", ch.output); break;
        case row_command:
            std::snprintf(text, sizeof text, "KEY %2d %s", joy_page_command, joy_command_names[joy_page_command]);
            break;
        case row_button:
            button_label(cmd.controller, cmd.button, part, sizeof part);
            std::snprintf(text, sizeof text, "BUTTON %s %s", part, cmd.state != 0 ? "ON" : "--");
            break;
        case row_switch: std::snprintf(text, sizeof text, "SWITCH %d", cmd.switch_mode); break;
        case row_status: std::snprintf(text, sizeof text, "STATUS %d", joy_status); break;
        default: text[0] = '\0'; break;
    }
    return text;
}

double HOSTAPI output_bar_x(const GaugeElement*) { return page_channel().output * output_bar_px_per_unit; }
double HOSTAPI output_bar_y(const GaugeElement*) { return 0.0; }
double HOSTAPI save_cover_angle(const GaugeElement*) { return joy_page_cover_open != 0 ? 0.0 : cover_closed_angle; }

template <int Row>
constexpr GaugeElement row_string = string(text_x, row_y(Row), row_value<Row>, row_text<Row>);
constexpr GaugeElement output_slider = slider(bitmap_id::output_bar, 300, row_y(row_output), output_bar_x, output_bar_y);
constexpr GaugeElement cover_needle = needle(bitmap_id::save_cover, save_x, row_y(row_status), save_cover_angle);

constexpr const GaugeElement* page_children[] = {
    &row_string<row_channel>, &row_string<row_channel_controller>, &row_string<row_axis>,
    &row_string<row_inversion>, &row_string<row_gain>, &row_string<row_centre>, &row_string<row_filter>,
    &row_string<row_exponent>, &row_string<row_output>, &output_slider, &row_string<row_command>,
    &row_string<row_command_controller>, &row_string<row_button>, &row_string<row_switch>,
    &row_string<row_status>, &cover_needle, nullptr};
constexpr GaugeElement tree_JoyService = static_image(bitmap_id::page, 0, 0, page_children);

#define VOLMAR_PAGE_STEPS(R, FLAGS)                                                                           \
    click(minus_x, row_y(R), step_w, step_h, MOUSE_CURSOR_DOWNARROW, FLAGS, page_click<R, -1>),              \
        click(plus_x, row_y(R), step_w, step_h, MOUSE_CURSOR_UPARROW, FLAGS, page_click<R, +1>)
constexpr MouseArea mouse_JoyService[] = {
    begin_group(),
    VOLMAR_PAGE_STEPS(row_channel, left),
    VOLMAR_PAGE_STEPS(row_channel_controller, left),
    VOLMAR_PAGE_STEPS(row_axis, left),
    hand(text_x, row_y(row_inversion), 200, step_h, left, page_click<row_inversion, 1>),
    VOLMAR_PAGE_STEPS(row_gain, left_repeat),
    VOLMAR_PAGE_STEPS(row_centre, left_repeat),
    VOLMAR_PAGE_STEPS(row_filter, left_repeat),
    VOLMAR_PAGE_STEPS(row_exponent, left_repeat),
    VOLMAR_PAGE_STEPS(row_command, left_right),
    VOLMAR_PAGE_STEPS(row_command_controller, left),
    VOLMAR_PAGE_STEPS(row_button, left_repeat),
    hand(text_x, row_y(row_switch), 200, step_h, left, page_click<row_switch, 1>),
    hand(load_x, row_y(row_status), button_w, step_h, left, load_click),
    hand(save_x, row_y(row_status), button_w, step_h, left_right, save_click),
    end_group(),
    end_list()};
#undef VOLMAR_PAGE_STEPS

}  // namespace

GaugeHeader gauge_header_JoyService = make_gauge_header("JoyService", &tree_JoyService, 480, mouse_JoyService, nullptr);
