#include "inertial_unit/control_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "inertial_unit/great_circle.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/ppm_file.h"
#include "platform/keyboard_hook.h"

namespace kirsa {

CduState cdu;
PanelRequests panel_requests;
CduDisplay cdu_display;

namespace {

// ---------------------------------------------------------------------------------------------
// Key queue: the keypad's mouse handlers and the keyboard hook fill it, the frame step drains it.
// Each key keeps the selector positions of the moment it was pressed, since the selectors move
// at once: a route typed between two frames with the waypoint selector stepped in between still
// writes every waypoint where the crew meant it.
//
// The host delivers every click and key that arrived since the last frame before the next
// frame, however many. The queue holds 256 keys, more than a whole route of nine waypoints
// typed between two frames (about 150 keys); keys beyond that in one frame are dropped.

struct QueuedKey {
    uint8_t key;
    KeySource source;
    uint8_t param_selector;
    uint8_t waypoint_selector;
};
constexpr int key_queue_size = 256;
QueuedKey key_queue[key_queue_size];
int key_queue_head = 0;
int key_queue_count = 0;

intptr_t hook_handle = 0;
int32_t previous_other_hook = 0;
int32_t entry_work_mode = work_none;  // the work mode an entry was started in

constexpr int32_t digits_latitude = 5;   // DD MM m
constexpr int32_t digits_longitude = 6;  // DDD MM m
constexpr int32_t digits_copy = 1;
constexpr int32_t digits_clock = 4;      // HH MM
constexpr int32_t digits_airspeed = 4;
constexpr int32_t digits_leg = 2;

constexpr int32_t max_lat_degrees = 89;
constexpr int32_t lon_degrees_limit = 180;
constexpr int32_t minutes_limit = 60;
constexpr int32_t hours_limit = 24;
constexpr int32_t stored_route_max = 3;

// Keys of the hemisphere on the gauge's keypad: 2 (upper row) north, 8 south; on the computer's
// numeric keypad the upper row is 7 8 9, so the meaning of 2 and 8 is swapped there.
constexpr uint8_t key_north_panel = 2;
constexpr uint8_t key_south_panel = 8;
constexpr uint8_t key_east = 6;
constexpr uint8_t key_west = 4;
constexpr uint8_t key_copy = 0;

// The positions that HOLD can freeze.
constexpr bool holdable(int32_t position) {
    return position == 2 || position == 3 || (position >= 5 && position <= 9);
}

// Keyboard scan codes while captured.
constexpr int32_t scan_swallow_from = 71;  // keypad and above: swallowed even without action
int32_t translate_scan_code(int32_t scan) {
    switch (scan) {
        case 12: return key_waypoint_down;
        case 13: return key_waypoint_up;
        case 28: return key_enter;
        case 79: return 1;
        case 80: return 2;
        case 81: return 3;
        case 75: return 4;
        case 76: return 5;
        case 77: return 6;
        case 71: return 7;
        case 72: return 8;
        case 73: return 9;
        case 82: return 0;
        case 74: return key_clear;
        case 78: return key_hold;
        case 83: return key_leg;
        default: return -1;
    }
}

bool is_digit(uint8_t key) {
    return key <= 9;
}

void end_entry() {
    cdu.entry_active = 0;
    cdu.entry = entry_none;
    cdu.digits_left = 0;
    cdu.digits_typed = 0;
    cdu.number = 0;
    cdu.leg_digit[0] = cdu.leg_digit[1] = 0;
}

void begin_entry(EntryKind kind, int32_t digits, int32_t waypoint) {
    cdu.entry_active = 1;
    cdu.entry = kind;
    cdu.entry_waypoint = waypoint;
    cdu.digits_left = digits;
    cdu.digits_typed = 0;
    cdu.number = 0;
    cdu.leg_digit[0] = cdu.leg_digit[1] = 0;
    entry_work_mode = unit.work_mode;
}

void update_hold_active() {
    int32_t any = 0;
    for (int32_t p = 1; p <= param_positions; ++p) {
        any |= cdu.hold_flag[p];
    }
    cdu.hold_active = any;
}

void clear_holds() {
    std::fill(std::begin(cdu.hold_flag), std::end(cdu.hold_flag), 0);
    cdu.hold_active = 0;
}

// The two values a position shows (its upper and lower window).
void shown_values(int32_t position, double& upper, double& lower) {
    switch (position) {
        case 2: upper = unit.present_lat; lower = unit.present_lon; break;
        case 3: upper = inputs.true_heading; lower = unit.readiness; break;
        case 5: upper = nav.desired_track; lower = nav.track_ref; break;
        case 6: upper = nav.remaining_dist; lower = nav.cross_track; break;
        case 7: upper = nav.ground_speed; lower = nav.drift_angle; break;
        case 8: upper = nav.eta; lower = nav.time_to_go; break;
        case 9: upper = nav.wind_dir; lower = nav.wind_speed; break;
        default: upper = lower = 0.0; break;
    }
}

void hold_key(int32_t p) {
    if (unit.work_mode == work_navigate && !cdu.hold_active) {
        if (holdable(p)) {
            cdu.hold_flag[p] = 1;
            shown_values(p, cdu.held[p][0], cdu.held[p][1]);
        }
    } else {
        clear_holds();
    }
    update_hold_active();
}

// A latitude (DD MM m) or longitude (DDD MM m) from the typed number; false when out of range.
bool typed_coordinate(bool latitude, int32_t sign, double& value) {
    const int64_t n = cdu.number;
    const int64_t degrees = n / 1000;
    const int64_t minutes = (n / 10) % 100;
    const int64_t tenths = n % 10;
    const bool degrees_ok = latitude ? degrees <= max_lat_degrees : degrees < lon_degrees_limit;
    if (!degrees_ok || minutes >= minutes_limit) {
        return false;
    }
    value = (static_cast<double>(degrees) +
             (static_cast<double>(minutes) + static_cast<double>(tenths) / 10.0) / 60.0) * sign;
    return true;
}

void apply_entry() {
    const int32_t w = cdu.entry_waypoint;
    double v = 0.0;
    switch (cdu.entry) {
        case entry_start_lat:
            if (typed_coordinate(true, cdu.lat_sign, v)) {
                route.point[0].lat = unit.present_lat = v;
                unit.lat_entered = 1;
            }
            break;
        case entry_start_lon:
            if (typed_coordinate(false, cdu.lon_sign, v)) {
                route.point[0].lon = unit.present_lon = v;
                unit.lon_entered = 1;
            }
            break;
        case entry_waypoint_lat:
            if (typed_coordinate(true, cdu.lat_sign, v)) {
                route.point[w].lat = v;
            }
            break;
        case entry_waypoint_lon:
            if (typed_coordinate(false, cdu.lon_sign, v)) {
                route.point[w].lon = v;
            }
            break;
        case entry_correct_lat:
            if (typed_coordinate(true, cdu.lat_sign, v)) {
                unit.present_lat += v - cdu.held[2][0];
                cdu.held[2][0] = v;
            }
            break;
        case entry_correct_lon:
            if (typed_coordinate(false, cdu.lon_sign, v)) {
                unit.present_lon = wrap_180(unit.present_lon + (v - cdu.held[2][1]));
                cdu.held[2][1] = v;
            }
            break;
        case entry_copy:
            if (cdu.number <= stored_route_max) {
                const int index = static_cast<int>(cdu.number) * 10 + w;
                route.point[w].lat = store.lat[index];
                route.point[w].lon = store.lon[index];
            }
            break;
        case entry_clock: {
            const int64_t hours = cdu.number / 100;
            const int64_t minutes = cdu.number % 100;
            if (hours < hours_limit && minutes < minutes_limit) {
                unit.clock_minutes = static_cast<double>(hours * 60 + minutes);
            }
            unit.clock_set = 1;  // set even when the value is refused
            break;
        }
        case entry_airspeed:
            unit.true_airspeed = static_cast<double>(cdu.number);
            break;
        case entry_leg:
            if (cdu.digits_typed == digits_leg) {
                set_leg(cdu.leg_digit[0], cdu.leg_digit[1]);
            }
            break;
        default:
            break;
    }
}

// A key when no entry is running: starts the entry it stands for, if any, in parameter
// position `p` with waypoint `w` selected.
void start_entry(uint8_t key, KeySource source, int32_t p, int32_t w) {
    if (!unit.unit_on || (unit.work_mode != work_align && unit.work_mode != work_navigate)) {
        return;
    }
    const bool aligning_mode = unit.work_mode == work_align;
    const bool navigating_mode = unit.work_mode == work_navigate;
    const bool waypoint_position = p == 4 && w != 0;
    const bool correction = p == 2 && navigating_mode && cdu.hold_flag[2];
    const uint8_t north = source == source_keyboard ? key_south_panel : key_north_panel;
    const uint8_t south = source == source_keyboard ? key_north_panel : key_south_panel;

    if (key == key_leg) {
        if (navigating_mode && unit.auto_change == 0) {
            begin_entry(entry_leg, digits_leg, w);
        }
        return;
    }
    if (p < 8 && (key == north || key == south)) {
        cdu.lat_sign = key == north ? 1 : -1;
        if (p == 2 && aligning_mode) {
            begin_entry(entry_start_lat, digits_latitude, w);
        } else if (waypoint_position) {
            begin_entry(entry_waypoint_lat, digits_latitude, w);
        } else if (correction) {
            begin_entry(entry_correct_lat, digits_latitude, w);
        }
        return;
    }
    if (p < 8 && (key == key_east || key == key_west)) {
        cdu.lon_sign = key == key_east ? 1 : -1;
        if (p == 2 && aligning_mode) {
            begin_entry(entry_start_lon, digits_longitude, w);
        } else if (waypoint_position) {
            begin_entry(entry_waypoint_lon, digits_longitude, w);
        } else if (correction) {
            begin_entry(entry_correct_lon, digits_longitude, w);
        }
        return;
    }
    if (key == key_copy && waypoint_position) {
        begin_entry(entry_copy, digits_copy, w);
    } else if (key == north && p == 8) {
        begin_entry(entry_clock, digits_clock, w);
    } else if (key == key_east && p == 9 && navigating_mode && cdu.hold_active) {
        begin_entry(entry_airspeed, digits_airspeed, w);
    }
}

void press(const QueuedKey& k) {
    const uint8_t key = k.key;
    if (!unit.unit_on) {
        return;
    }
    if (key == key_hold) {
        hold_key(k.param_selector);
        return;
    }
    if (!cdu.entry_active) {
        start_entry(key, k.source, k.param_selector, k.waypoint_selector);
        return;
    }
    if (is_digit(key)) {
        if (cdu.digits_left > 0) {
            if (cdu.entry == entry_leg) {
                cdu.leg_digit[cdu.digits_typed] = key;
            }
            cdu.number = cdu.number * 10 + key;
            --cdu.digits_left;
            ++cdu.digits_typed;
        }
    } else if (key == key_enter) {
        apply_entry();  // the number typed so far: 0 when no digit was typed
        end_entry();
    } else if (key == key_clear) {
        end_entry();
    }
}

// ---------------------------------------------------------------------------------------------
// Text layouts

void blank(char* out) {
    std::memset(out, ' ', window_chars);
    out[window_chars] = '\0';
}

// Exactly ten characters from a format (longer results are cut, shorter ones padded).
template <typename... Args>
void put(char* out, const char* format, Args... args) {
    char text[32];
    if constexpr (sizeof...(Args) == 0) {
        std::snprintf(text, sizeof text, "%s", format);  // a plain text: no conversions in it
    } else {
        std::snprintf(text, sizeof text, format, args...);
    }
    blank(out);
    std::memcpy(out, text, std::min(std::strlen(text), static_cast<size_t>(window_chars)));
}

// |v| in units of 1/scale, rounded half up; NaN and huge values held at the limit.
int64_t rounded(double v, double scale, double limit) {
    double a = std::fabs(v);
    if (!(a <= limit)) {
        a = limit;
    }
    return static_cast<int64_t>(std::floor(a * scale + 0.5));
}

constexpr double display_limit = 1.0e6;
constexpr double max_remaining_km = 3999.0;
constexpr double max_cross_track_km = 399.0;
constexpr double max_ground_speed = 9999.0;
constexpr double max_time_to_go_min = 999.9;
constexpr double max_wind_speed = 999.0;
constexpr int64_t minutes_per_day = 1440;

void format_tenths(char* out, const char* format, double v, double limit) {
    const int64_t t = rounded(v, 10.0, limit);
    put(out, format, static_cast<long long>(t / 10), static_cast<int>(t % 10));
}

int32_t hemisphere(double v) {
    return v < 0.0 ? sign_south_west : sign_north_east;
}
int32_t value_sign(double v) {
    return v < 0.0 ? sign_minus : sign_plus;
}

// Echo of a coordinate entry: the typed number right-aligned in the slots, untyped leading
// digits as 0; before the first digit the slots are blank.
void echo_coordinate(bool latitude, char* out) {
    if (cdu.digits_typed == 0) {
        put(out, latitude ? "    *  , '" : "    *  , '");
        return;
    }
    const long long n = cdu.number;
    if (latitude) {
        put(out, "  %02lld*%02lld,%lld'", n / 1000, (n / 10) % 100, n % 10);
    } else {
        put(out, " %03lld*%02lld,%lld'", n / 1000, (n / 10) % 100, n % 10);
    }
}

void echo_four_digits(char* out) {
    if (cdu.digits_typed == 0) {
        blank(out);
    } else {
        put(out, "      %04lld", static_cast<long long>(cdu.number));
    }
}

void echo_copy(const char* prefix, char* out) {
    if (cdu.digits_typed == 0) {
        put(out, "%s", prefix);
    } else if (cdu.number > stored_route_max) {
        put(out, "%s--", prefix);
    } else {
        put(out, "%s%lld%d", prefix, static_cast<long long>(cdu.number), cdu.entry_waypoint);
    }
}

// The windows of a parameter position (no entry running).
void compose_position(CduDisplay& d) {
    const int32_t p = cdu.param_selector;
    const int32_t wm = unit.work_mode;
    const bool nav_mode = wm == work_navigate;
    double up = 0.0;
    double low = 0.0;
    const bool held = holdable(p) && cdu.hold_flag[p];
    if (held) {
        up = cdu.held[p][0];
        low = cdu.held[p][1];
    } else {
        shown_values(p, up, low);
    }
    switch (p) {
        case 2:
            if (nav_mode || (wm == work_align && unit.lat_entered)) {
                format_latitude(up, d.upper);
                d.upper_sign = hemisphere(up);
            }
            if (nav_mode || (wm == work_align && unit.lon_entered)) {
                format_longitude(low, d.lower);
                d.lower_sign = hemisphere(low);
            }
            break;
        case 3:
            if (nav_mode || (wm == work_align && unit.align_done)) {
                format_angle_tenths(up, d.upper);
            }
            if (wm == work_align && unit.warm_up >= warm_frames) {
                put(d.lower, "        %02d", static_cast<int>(rounded(low, 1.0, 99.0)));
            }
            break;
        case 4:
            if (nav_mode || wm == work_align) {
                const Waypoint& w = route.point[std::clamp(cdu.waypoint_selector, 0, route_points - 1)];
                if (lat_entered_value(w.lat)) {
                    format_latitude(w.lat, d.upper);
                    d.upper_sign = hemisphere(w.lat);
                }
                if (lon_entered_value(w.lon)) {
                    format_longitude(w.lon, d.lower);
                    d.lower_sign = hemisphere(w.lon);
                }
            }
            break;
        case 5:
            if (nav_mode) {
                format_angle_tenths(up, d.upper);
                format_angle_tenths(low, d.lower);
            }
            break;
        case 6:
            if (nav_mode) {
                format_tenths(d.upper, "    %04lld,%d", up, max_remaining_km);
                format_tenths(d.lower, "     %03lld,%d", low, max_cross_track_km);
                d.upper_sign = value_sign(up);
                d.lower_sign = value_sign(low);
            }
            break;
        case 7:
            if (nav_mode) {
                put(d.upper, "      %04lld", static_cast<long long>(rounded(up, 1.0, max_ground_speed)));
                format_angle_tenths(low, d.lower);
                d.lower_sign = value_sign(low);
            }
            break;
        case 8:
            if (nav_mode) {
                if (unit.clock_set && low != 0.0) {
                    const int64_t minutes = rounded(up * 60.0, 1.0, display_limit) % minutes_per_day;
                    put(d.upper, "    %02lld*%02lld'", static_cast<long long>(minutes / 60),
                        static_cast<long long>(minutes % 60));
                }
                if (low != 0.0) {
                    format_tenths(d.lower, "     %03lld,%d", low, max_time_to_go_min);
                }
            }
            break;
        case 9:
            if (nav_mode) {
                if (up != 0.0) {
                    put(d.upper, "      %03lld*", static_cast<long long>(rounded(up, 1.0, display_limit) % 360));
                }
                if (low != 0.0) {
                    put(d.lower, "       %03lld", static_cast<long long>(rounded(low, 1.0, max_wind_speed)));
                }
            }
            break;
        default:
            break;
    }
}

// The echo of the running entry in the window it concerns; the other window is blank.
void compose_entry(CduDisplay& d) {
    switch (cdu.entry) {
        case entry_start_lat:
        case entry_waypoint_lat:
        case entry_correct_lat:
            echo_coordinate(true, d.upper);
            d.upper_sign = cdu.lat_sign < 0 ? sign_south_west : sign_north_east;
            break;
        case entry_start_lon:
        case entry_waypoint_lon:
        case entry_correct_lon:
            echo_coordinate(false, d.lower);
            d.lower_sign = cdu.lon_sign < 0 ? sign_south_west : sign_north_east;
            break;
        case entry_copy:
            echo_copy("LAT PPM ", d.upper);
            echo_copy("LON PPM ", d.lower);
            break;
        case entry_clock:
            echo_four_digits(d.upper);
            break;
        case entry_airspeed:
            echo_four_digits(d.lower);
            break;
        default:
            break;
    }
}

void put_digit(char* out, int32_t digit) {
    out[0] = static_cast<char>('0' + std::clamp(digit, 0, 9));
    out[1] = '\0';
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void cdu_reset() {
    cdu = CduState{};
    panel_requests = PanelRequests{};
    cdu_display = CduDisplay{};
    key_queue_head = key_queue_count = 0;
    previous_other_hook = 0;
    entry_work_mode = work_none;
}

void cdu_press(uint8_t key, KeySource source) {
    // The keyboard's minus and equals move the waypoint selector at once, as its knob does.
    if (key == key_waypoint_down || key == key_waypoint_up) {
        cdu_waypoint_step(key == key_waypoint_up ? 1 : -1);
        return;
    }
    if (key_queue_count == key_queue_size) {
        return;  // more keys than the queue holds between two frames: the rest is dropped
    }
    key_queue[(key_queue_head + key_queue_count) % key_queue_size] = {
        key, source, static_cast<uint8_t>(cdu.param_selector), static_cast<uint8_t>(cdu.waypoint_selector)};
    ++key_queue_count;
}

void cdu_consume_input(int32_t other_unit_hook) {
    if (other_unit_hook != 0 && previous_other_hook == 0) {
        cdu.capture_on = 0;
        cdu.capture_timer = 0;
    }
    previous_other_hook = other_unit_hook;

    if (panel_requests.mode_switch >= 0) {
        unit.mode_switch = panel_requests.mode_switch;
    }
    if (panel_requests.auto_change >= 0) {
        unit.auto_change = panel_requests.auto_change;
    }
    if (panel_requests.start_from_true && unit.work_mode == work_align && cdu.param_selector == 2 && unit.unit_on) {
        route.point[0].lat = unit.present_lat = inputs.true_lat;
        route.point[0].lon = unit.present_lon = inputs.true_lon;
        unit.lat_entered = unit.lon_entered = 1;
    }
    if (panel_requests.quick_align && unit.aligning && unit.unit_on) {
        unit.align_count = quick_align_count;
    }
    panel_requests = PanelRequests{};

    // Entries end with a change of the work mode, holds when navigation ends.
    if (cdu.entry_active && unit.work_mode != entry_work_mode) {
        end_entry();
    }
    if (unit.work_mode != work_navigate) {
        clear_holds();
    }

    while (key_queue_count > 0) {
        const QueuedKey k = key_queue[key_queue_head];
        key_queue_head = (key_queue_head + 1) % key_queue_size;
        --key_queue_count;
        press(k);
    }
}

void cdu_count_capture() {
    if (!cdu.capture_on) {
        cdu.capture_timer = 0;
        return;
    }
    if (cdu.capture_timer > 0) {
        --cdu.capture_timer;
    }
    if (cdu.capture_timer == 0) {
        cdu.capture_on = 0;
    }
}

intptr_t cdu_keyboard_proc(int32_t code, uintptr_t wparam, intptr_t lparam) {
    if (code == 0 && cdu.capture_on && !key_lparam_released(lparam)) {
        const int32_t scan = key_lparam_scan_code(lparam);
        constexpr intptr_t previous_state_bit = intptr_t{1} << 30;  // set on auto-repeats
        const bool first_press = key_lparam_repeat(lparam) == 1 && (lparam & previous_state_bit) == 0;
        const int32_t key = translate_scan_code(scan);
        if (key >= 0) {
            if (first_press) {
                cdu.capture_timer = capture_frames;
                cdu_press(static_cast<uint8_t>(key), source_keyboard);
            }
            return 1;
        }
        if (scan >= scan_swallow_from) {
            return 1;
        }
    }
    return keyboard_hook_next(hook_handle, code, wparam, lparam);
}

void cdu_install_keyboard_hook() {
    if (hook_handle == 0) {
        hook_handle = keyboard_hook_install(cdu_keyboard_proc);
    }
}

void cdu_remove_keyboard_hook() {
    keyboard_hook_remove(hook_handle);
    hook_handle = 0;
}

void format_latitude(double lat_deg, char* out) {
    const int64_t t = rounded(lat_deg, 600.0, 99.0);  // tenths of minutes
    put(out, "  %02lld*%02lld,%lld'", static_cast<long long>(t / 600), static_cast<long long>(t % 600 / 10),
        static_cast<long long>(t % 10));
}

void format_longitude(double lon_deg, char* out) {
    const int64_t t = rounded(lon_deg, 600.0, 999.0);
    put(out, " %03lld*%02lld,%lld'", static_cast<long long>(t / 600), static_cast<long long>(t % 600 / 10),
        static_cast<long long>(t % 10));
}

void format_angle_tenths(double deg, char* out) {
    int64_t t = rounded(deg, 10.0, 360.0);
    if (t >= 3600) {
        t -= 3600;
    }
    put(out, "    %03lld,%lld*", static_cast<long long>(t / 10), static_cast<long long>(t % 10));
}

void cdu_update() {
    CduDisplay d;
    blank(d.upper);
    blank(d.lower);
    const bool test = cdu.param_selector == 1;
    if (unit.unit_on) {
        if (test) {
            put(d.upper, "  88888888");
            put(d.lower, " 888888888");
            d.upper_sign = d.lower_sign = sign_test;
            put_digit(d.from_digit, 8);
            put_digit(d.to_digit, 8);
        } else {
            const bool window_entry = cdu.entry_active && cdu.entry != entry_leg;
            if (window_entry) {
                compose_entry(d);
            } else {
                compose_position(d);
            }
            if (cdu.entry_active && cdu.entry == entry_leg) {
                if (cdu.digits_typed > 0) {
                    put_digit(d.from_digit, cdu.leg_digit[0]);
                }
                if (cdu.digits_typed > 1) {
                    put_digit(d.to_digit, cdu.leg_digit[1]);
                }
            } else {
                put_digit(d.from_digit, route.from);
                put_digit(d.to_digit, route.to);
            }
        }
        const int32_t lamp_test = test ? 1 : 0;
        d.alert_lamp = unit.alert_lamp | lamp_test;
        d.hold_lamp = cdu.hold_active | lamp_test;
        d.leg_entry_lamp = (cdu.entry_active && cdu.entry == entry_leg) | lamp_test;
        d.entry_lamp = cdu.entry_active | lamp_test;
        d.capture_lamp = cdu.capture_on | lamp_test;
    }
    cdu_display = d;
    serve_file_requests();
}

void cdu_param_step(int32_t delta) {
    cdu.param_selector = std::clamp(cdu.param_selector + delta, 1, param_positions);
}

void cdu_waypoint_step(int32_t delta) {
    cdu.waypoint_selector = std::clamp(cdu.waypoint_selector + delta, 0, route_points - 1);
}

void cdu_request_auto_change(int32_t automatic) {
    panel_requests.auto_change = automatic ? 1 : 0;
}

void cdu_toggle_capture() {
    cdu.capture_on = cdu.capture_on ? 0 : 1;
    cdu.capture_timer = cdu.capture_on ? capture_frames : 0;
}

void cdu_request_file_and_copy() {
    file_requests.read_file = 1;
    file_requests.copy_route0 = 1;
}

void cdu_request_start_from_true() {
    panel_requests.start_from_true = 1;
}

void cdu_request_quick_align() {
    panel_requests.quick_align = 1;
}

}  // namespace kirsa
