#include "crew/flight_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "core/settings.h"
#include "instruments/radio_altimeter.h"
#include "platform/file_system.h"
#include "systems/air_data.h"

RecorderPanel recorder_panel;
RecorderState recorder_state;

namespace {

constexpr double power_min_v = 20.0;                 // the recorder's supply, token 753
constexpr double low_altitude_enter_m = 300.0;       // below: low altitude
constexpr double low_altitude_leave_m = 350.0;       // above: no longer low
constexpr double fast_height_m = 50.0;               // approach and take-off: every 3 ticks
constexpr double fast_ias_kmh = 180.0;
constexpr double flaps_out = 5.0;                    // flap position 0..16383
constexpr int32_t period_fast = 3, period_low = 9, period_flaps = 18, period_cruise = 54;  // ticks
constexpr int32_t blink_a_length = 15, blink_b_length = 16;   // frames
constexpr int32_t blink_a_lit_above = 8, blink_b_lit_above = 9;
constexpr double knots_to_kmh = 1.852;
constexpr double kmh_to_ms = 1.0 / 3.6;
constexpr double radians_to_degrees = 180.0 / 3.1415926;    // the recorder's own rounding of pi
constexpr double meridian_m = 40007000.0;                   // token 71: metres for 360°
constexpr double longitude_full = 281474976710656.0;        // token 72: 2^48 for 360°
constexpr double pounds_to_tonnes = 0.000453592;
constexpr double cg_to_percent = 100.0;
constexpr int elapsed_digits = 22;
constexpr size_t elapsed_width = 11;

struct RecorderTokens {
    TokenVar tick{1, nullptr, 0, 0.0, 0.0};
    TokenVar hour{3, nullptr, 0, 0.0, 0.0};
    TokenVar minute{4, nullptr, 0, 0.0, 0.0};
    TokenVar second{5, nullptr, 0, 0.0, 0.0};
    TokenVar ias{61, nullptr, 0, 0.0, 0.0};
    TokenVar latitude{71, nullptr, 0, 0.0, 0.0};
    TokenVar longitude{72, nullptr, 0, 0.0, 0.0};
    TokenVar sim_time{604, nullptr, 0, 0.0, 0.0};
    TokenVar n1{626, nullptr, 0, 0.0, 0.0};
    TokenVar n2{627, nullptr, 0, 0.0, 0.0};
    TokenVar fuel_flow{638, nullptr, 0, 0.0, 0.0};
    TokenVar voltage{753, nullptr, 0, 0.0, 0.0};
    TokenVar aileron{784, nullptr, 0, 0.0, 0.0};
    TokenVar rudder{786, nullptr, 0, 0.0, 0.0};
    TokenVar cg{795, nullptr, 0, 0.0, 0.0};
};
RecorderTokens tokens;

// The file: its stream, its name (kept to empty it on wrap) and a buffer of its own.
FILE* file = nullptr;
char file_name[path_capacity] = {};
char file_buffer[1 << 16];
char line[1024];

const char header_columns[] =
    "#el_time\ttime\tm_kurs\tkren\ttang\talt_bar\talt_r\tIAS\tv_y\talpfa\tn_y\tkolonka\tRV_pos\tmet\tstab_pos"
    "\tel_pos\tRP_pos\tflaps_pos\tCOG\teng1_n1\teng1_n2\tfuelflow\tlatt\tlong\ton_ground\tAP_kren\tAP_tang\tAT"
    "\tgear\tspoilers\tOMI\r\n";
const char header_units[] =
    "#(sek)\tHH:MM:SS\t(deg)\t(deg)\t(deg)\t(m)\t(m)\t(km/h)\t(m/sek)\t(deg)\t(g)\t(mm)\t(deg)\t(mm)\t(deg)\t(deg)"
    "\t(deg)\t(deg)\t(deg)\t(rpm)\t(rpm)\t(t/hour)\t(deg)\t(deg)\r\n\r\n";

bool both_switches_on() { return recorder_panel.power_1 != 0 && recorder_panel.power_2 != 0; }
bool both_switches_off() { return recorder_panel.power_1 == 0 && recorder_panel.power_2 == 0; }

int32_t digit(int i) { return ((recorder_panel.digits[i] % 10) + 10) % 10; }

int32_t token_whole(const TokenVar& t) { return static_cast<int32_t>(t.value); }

double ias_kmh() { return tokens.ias.value * knots_to_kmh; }

void write_header() {
    std::fprintf(file, "#\t%1d%1d_%1d%1d_%1d_%1d%1d%1d%1d\r\n", digit(0), digit(1), digit(2), digit(3), digit(4),
                 digit(5), digit(6), digit(7), digit(8));
    std::fputs(header_columns, file);
    std::fputs(header_units, file);
    std::fflush(file);
}

FILE* create_file(const char* name) {
    FILE* f = open_file(name, "wb");
    if (f != nullptr) {
        std::setvbuf(f, file_buffer, _IOFBF, sizeof file_buffer);
    }
    return f;
}

void try_open() {
    if (!recorder_file_name(recorder_folder(), volmar_settings.msrp_one_file, recorder_panel.digits, file_name,
                            sizeof file_name)) {
        return;
    }
    file = create_file(file_name);
    if (file == nullptr) {
        // The folder may have gone (or never been made): try again to make it, then the file.
        make_folders(recorder_folder());
        file = create_file(file_name);
    }
    if (file == nullptr) {
        return;
    }
    recorder_state.file_open = 1;
    write_header();
}

void close_file() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    recorder_state.file_open = 0;
}

// After the last line of a full file: the file is emptied and starts with its header again.
void restart_file() {
    std::fclose(file);
    file = create_file(file_name);
    if (file == nullptr) {
        recorder_state.file_open = 0;
        return;
    }
    write_header();
}

void write_line() {
    char elapsed[32];
    recorder_format_elapsed(recorder_state.elapsed, elapsed, sizeof elapsed);
    const int n = std::snprintf(
        line, sizeof line,
        "%s\t%02d:%02d:%02d\t%3.2f\t%4.2f\t%4.2f\t%5.1f\t%3.1f\t%3.1f\t%4.2f\t%2.2f\t%2.2f\t%4.1f\t%3.2f\t%4.1f\t%1.2f"
        "\t%3.2f\t%3.2f\t%2.1f\t%4.1f\t%4.1f\t%4.1f\t%2.3f\t%4.5f\t%4.5f\t%1d\t%1d\t%1d\t%1d\t%1d\t%1d\t%1d\r\n",
        elapsed, token_whole(tokens.hour), token_whole(tokens.minute), token_whole(tokens.second), sens_heading_mag,
        sens_bank, sens_pitch, alt_std, rv1_height_ap, ias_kmh(), sens_vertical_velocity * kmh_to_ms, sens_aoa,
        sens_load_factor, 0.0, sens_elevator_pos, 0.0, sens_elevator_trim, -tokens.aileron.value * radians_to_degrees,
        -tokens.rudder.value * radians_to_degrees, sens_flaps, tokens.cg.value * cg_to_percent, tokens.n1.value,
        tokens.n2.value, tokens.fuel_flow.value * pounds_to_tonnes, tokens.latitude.value / meridian_m * 360.0,
        tokens.longitude.value / longitude_full * 360.0, sens_on_ground, 0, 0, 0, 1, 0, 0);
    if (n > 0) {
        std::fwrite(line, 1, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1, file);
    }
}

void read_tokens() {
    if (panel_services == nullptr) {
        return;
    }
    for (TokenVar* t : {&tokens.tick, &tokens.hour, &tokens.minute, &tokens.second, &tokens.ias, &tokens.latitude,
                        &tokens.longitude, &tokens.sim_time, &tokens.n1, &tokens.n2, &tokens.fuel_flow,
                        &tokens.voltage, &tokens.aileron, &tokens.rudder, &tokens.cg}) {
        panel_services->token_var_read(*t);
    }
}

}  // namespace

bool recorder_file_name(const char* folder, int32_t one_file, const int32_t digits[recorder_digit_count], char* out,
                        size_t size) {
    if (size == 0) {
        return false;
    }
    out[0] = '\0';
    if (folder == nullptr || folder[0] == '\0') {
        return false;
    }
    int32_t d[recorder_digit_count];
    for (int i = 0; i < recorder_digit_count; ++i) {
        d[i] = ((digits[i] % 10) + 10) % 10;
    }
    int n = 0;
    if (one_file != 0) {
        n = std::snprintf(out, size, "%smsrp.txt", folder);
    } else {
        n = std::snprintf(out, size, "%s%1d_%1d%1d_%1d%1d_%1d%1d%1d%1d.txt", folder, d[4], d[2], d[3], d[0], d[1], d[5],
                          d[6], d[7], d[8]);
    }
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

void recorder_format_elapsed(double seconds, char* out, size_t size) {
    if (size == 0) {
        return;
    }
    if (!std::isfinite(seconds)) {
        seconds = 0.0;
    }
    // The shorter form drops trailing zeros; a number without a decimal point gets one in front
    // of its exponent, or at its end ("12." for 12, "1.e+22").
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*g", elapsed_digits, seconds);
    char full[72];
    if (std::strchr(digits, '.') != nullptr) {
        std::snprintf(full, sizeof full, "%s", digits);
    } else {
        const char* exponent = std::strchr(digits, 'e');
        const int mantissa = exponent != nullptr ? static_cast<int>(exponent - digits) : static_cast<int>(std::strlen(digits));
        std::snprintf(full, sizeof full, "%.*s.%s", mantissa, digits, exponent != nullptr ? exponent : "");
    }
    const size_t keep = std::min(std::min(std::strlen(full), elapsed_width), size - 1);
    std::memcpy(out, full, keep);
    out[keep] = '\0';
}

void recorder_start() {
    recorder_state = RecorderState{};
}

void recorder_update() {
    RecorderState& s = recorder_state;
    read_tokens();                                                                   // 1
    const bool powered = tokens.voltage.value > power_min_v;
    const double radio_m = rv1_height_ap;
    const double ias = ias_kmh();
    const int32_t tick = token_whole(tokens.tick);
    const double now = tokens.sim_time.value;

    if (radio_m > low_altitude_leave_m) {                                           // 2
        s.low_altitude = 0;
    } else if (radio_m < low_altitude_enter_m) {
        s.low_altitude = 1;
    }
    if (recorder_panel.fast != 0 || (radio_m < fast_height_m && ias > fast_ias_kmh)) {  // 3
        s.period = period_fast;
    } else if (s.low_altitude != 0) {
        s.period = period_low;
    } else if (sens_flaps > flaps_out) {
        s.period = period_flaps;
    } else {
        s.period = period_cruise;
    }
    const bool time_moved = now != s.last_sim_time;                                  // 4
    if (s.file_open == 0) {                                                          // 5
        s.last_time = now;
    }
    if (s.file_open == 0 && both_switches_on() && powered) {                         // 6
        try_open();
    }
    if (s.file_open != 0 && (both_switches_off() || !powered)) {                     // 7
        close_file();
        s.lines_written = 0;
        s.elapsed = 0;
    }
    s.recording = both_switches_on() && s.file_open != 0 && powered ? 1 : 0;         // 8
    if (s.recording != 0 && time_moved && tick != s.last_tick && s.record_due == 0 &&  // 9
        ias > volmar_settings.msrp_speed_min) {
        ++s.interval_count;
        if (s.interval_count > s.period - 1) {
            s.record_due = 1;
            s.interval_count = 0;
        }
    }
    if (s.record_due != 0 && s.file_open != 0) {                                     // 10
        const double t = now;
        if (t - s.last_time >= 0) {
            s.elapsed += t - s.last_time;
        }
        if (s.lines_written >= recorder_max_lines) {
            restart_file();   // the line after the last one of a full file opens the new content
            s.lines_written = 0;
        }
        if (file != nullptr) {
            write_line();
            ++s.lines_written;
        }
        s.record_due = 0;
        s.last_time = t;
    }
    s.blink_a = (s.blink_a + 1) % blink_a_length;                                    // 11
    s.blink_b = (s.blink_b + 1) % blink_b_length;
    if (s.recording != 0 && ias >= volmar_settings.msrp_speed_min) {
        recorder_panel.lamp_1 = s.blink_a > blink_a_lit_above ? 1 : 0;
        recorder_panel.lamp_2 = s.blink_b > blink_b_lit_above ? 1 : 0;
    } else {
        recorder_panel.lamp_1 = s.file_open;
        recorder_panel.lamp_2 = s.file_open;
    }
    s.last_tick = tick;                                                              // 12
    s.last_sim_time = now;
}

void recorder_close() {
    close_file();
    recorder_state.lines_written = 0;
    recorder_state.elapsed = 0;
}

// ---------------------------------------------------------------------------------------------
// The recorder panel msrp_pult: two power switches, the guarded fast switch, nine digit wheels
// (upper half raises, lower half lowers) and two lamps.

namespace {

using namespace gauge;

namespace bitmap_id {
constexpr int32_t panel = 27400;
constexpr int32_t power_switch = 27401;   // strip of three: 0 off, 2 on
constexpr int32_t fast_switch = 27402;
constexpr int32_t fast_cover = 27403;     // needle turned by the cover angle
constexpr int32_t digit_wheel = 27404;    // pictures 0..9
constexpr int32_t lamp = 27405;
}  // namespace bitmap_id

constexpr int32_t switch_y = 20, switch_w = 40, switch_h = 60;
constexpr int32_t power_1_x = 20, power_2_x = 80, fast_x = 150;
constexpr int32_t lamp_1_x = 230, lamp_2_x = 280, lamp_y = 30;
constexpr int32_t digit_x0 = 20, digit_dx = 40, digit_y = 120, digit_w = 30, digit_h = 40;
constexpr int32_t digit_pictures = 10;

template <int32_t RecorderPanel::*Field>
double HOSTAPI panel_picture(const GaugeElement*) {
    return recorder_panel.*Field != 0 ? picture_on : picture_off;
}
template <int32_t RecorderPanel::*Field>
double HOSTAPI panel_lamp(const GaugeElement*) {
    return recorder_panel.*Field != 0 ? 0.0 : hidden;
}
double HOSTAPI cover_angle(const GaugeElement*) {
    return recorder_panel.fast_cover_open != 0 ? recorder_cover_open_angle : 0.0;
}
template <int D>
double HOSTAPI digit_picture(const GaugeElement*) {
    return digit(D);
}

template <int32_t RecorderPanel::*Field>
int32_t HOSTAPI toggle_click(const PixelPoint*, uint32_t) {
    recorder_panel.*Field = recorder_panel.*Field != 0 ? 0 : 1;
    return 1;
}

int32_t HOSTAPI fast_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        recorder_panel.fast_cover_open = recorder_panel.fast_cover_open != 0 ? 0 : 1;
    } else if (is_left_click(flags) && recorder_panel.fast_cover_open != 0) {
        recorder_panel.fast = recorder_panel.fast != 0 ? 0 : 1;
    }
    return 1;
}

template <int D, int Step>
int32_t HOSTAPI digit_click(const PixelPoint*, uint32_t) {
    recorder_panel.digits[D] = (digit(D) + Step + 10) % 10;
    return 1;
}

constexpr GaugeElement power_1_icon = icon(bitmap_id::power_switch, power_1_x, switch_y, panel_picture<&RecorderPanel::power_1>, nullptr);
constexpr GaugeElement power_2_icon = icon(bitmap_id::power_switch, power_2_x, switch_y, panel_picture<&RecorderPanel::power_2>, nullptr);
constexpr GaugeElement fast_icon = icon(bitmap_id::fast_switch, fast_x, switch_y, panel_picture<&RecorderPanel::fast>, nullptr);
constexpr GaugeElement cover_needle = needle(bitmap_id::fast_cover, fast_x, switch_y, cover_angle);
constexpr GaugeElement lamp_1_icon = icon(bitmap_id::lamp, lamp_1_x, lamp_y, panel_lamp<&RecorderPanel::lamp_1>, nullptr, 1);
constexpr GaugeElement lamp_2_icon = icon(bitmap_id::lamp, lamp_2_x, lamp_y, panel_lamp<&RecorderPanel::lamp_2>, nullptr, 1);
template <int D>
constexpr GaugeElement digit_icon = icon(bitmap_id::digit_wheel, digit_x0 + D * digit_dx, digit_y, digit_picture<D>, nullptr, digit_pictures);

constexpr const GaugeElement* panel_children[] = {
    &power_1_icon,   &power_2_icon,   &fast_icon,      &cover_needle,   &lamp_1_icon,    &lamp_2_icon,
    &digit_icon<0>,  &digit_icon<1>,  &digit_icon<2>,  &digit_icon<3>,  &digit_icon<4>,  &digit_icon<5>,
    &digit_icon<6>,  &digit_icon<7>,  &digit_icon<8>,  nullptr};
constexpr GaugeElement tree_msrp_pult = static_image(bitmap_id::panel, 0, 0, panel_children);

#define VOLMAR_DIGIT_AREAS(D)                                                                                    \
    click(digit_x0 + (D) * digit_dx, digit_y, digit_w, digit_h / 2, MOUSE_CURSOR_UPARROW, left, digit_click<D, 1>), \
        click(digit_x0 + (D) * digit_dx, digit_y + digit_h / 2, digit_w, digit_h / 2, MOUSE_CURSOR_DOWNARROW, left,  \
              digit_click<D, -1>)
constexpr MouseArea mouse_msrp_pult[] = {
    begin_group(),
    hand(power_1_x, switch_y, switch_w, switch_h, left, toggle_click<&RecorderPanel::power_1>),
    hand(power_2_x, switch_y, switch_w, switch_h, left, toggle_click<&RecorderPanel::power_2>),
    hand(fast_x, switch_y, switch_w, switch_h, left_right, fast_click),
    VOLMAR_DIGIT_AREAS(0),
    VOLMAR_DIGIT_AREAS(1),
    VOLMAR_DIGIT_AREAS(2),
    VOLMAR_DIGIT_AREAS(3),
    VOLMAR_DIGIT_AREAS(4),
    VOLMAR_DIGIT_AREAS(5),
    VOLMAR_DIGIT_AREAS(6),
    VOLMAR_DIGIT_AREAS(7),
    VOLMAR_DIGIT_AREAS(8),
    end_group(),
    end_list()};
#undef VOLMAR_DIGIT_AREAS

}  // namespace

GaugeHeader gauge_header_msrp_pult = make_gauge_header("msrp_pult", &tree_msrp_pult, 150, mouse_msrp_pult, nullptr);
