#include "core/quick_start.h"

#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/lifecycle.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/packed_coordinate.h"
#include "references/gyro_units.h"

namespace {

constexpr int8_t ikv_mode_working = 2;  // heading-system panel: gyro mode with the NV
// The quick start acts only at these realism levels (the level is always 1 or 2).
constexpr int8_t quick_start_level_min = 1;
constexpr int8_t quick_start_level_max = 3;

void write_position(NvRouteEntry& entry) {
    entry.lat = degrees_to_packed(sens_latitude);
    entry.lon = degrees_to_packed(sens_longitude);
}

void switch_on_radio_and_power() {
    quick_start_close_breakers();
    AZS_RV_5_1 = 1;
    AZS_RV_5_2 = 1;
    KursMP_Selekt = 1;
}

// Frame 16 repeats the units' flags and the mode byte only: the crew may have worked the
// panel's switches since frame 14.
void align_frame() {
    quick_start_set_unit_flags();
    for (int unit = 0; unit < ikv_unit_count; ++unit) {
        ikv_offset[unit] = 0.0;
        ikv_drift[unit] = 0.0;
        ikv_drift_comp[unit] = 0.0;
        ikv_random_drift[unit] = 0.0;
    }
    ikv_set_heading = 0.0;
    mag_error1 = sens_heading_true - sens_heading_mag;
    mag_error2 = sens_heading_true - sens_heading_mag;
    ikv_mode = ikv_mode_working;
    lat_knob = quick_start_half_degree(sens_latitude);
    if (sens_latitude < 0.0) {
        lat_north = 0;
    }
    if (nv_dep_aerodrome >= 0 && nv_dep_aerodrome < nv_route_entries) {
        write_position(nv_route[nv_dep_aerodrome]);
    }
}

}  // namespace

double quick_start_half_degree(double latitude_deg) {
    const double magnitude = std::fabs(latitude_deg);
    const double whole = std::floor(magnitude);
    const int tenths = static_cast<int>((magnitude - whole) * 10.0);
    return tenths < 5 ? whole : whole + 0.5;
}

void quick_start_close_breakers() {
    azs36_ikv72_1 = 1;
    azs36_ikv72_2 = 1;
    azs36_ikv72_3 = 1;
    azs36_ikv72_kurs_1 = 1;
    azs36_ikv72_kurs_2 = 1;
    azs36_ikv72_kurs_3 = 1;
    azs115_ikv72_1 = 1;
    azs115_ikv72_2 = 1;
    azs115_ikv72_3 = 1;
    azs200_pizma_cvm = 1;
}

void quick_start_set_gyro_flags() {
    ikv_operate = 1;
    ikv_operate_cover = 0;
    ikv_set_switch = 0;
    quick_start_set_unit_flags();
}

void quick_start_set_unit_flags() {
    ikv_mode = ikv_mode_working;
    for (int unit = 0; unit < ikv_unit_count; ++unit) {
        ikv_aligning[unit] = 0;
        ikv_fast_phase[unit] = 0;
        ikv_started[unit] = 1;
        ikv_attitude_ready[unit] = 1;
        ikv_aligned[unit] = 1;
        ikv_operating[unit] = 1;
    }
}

void quick_start_update() {
    if (realism_level < quick_start_level_min || realism_level > quick_start_level_max) {
        return;
    }
    if (start_frame_count < start_frame_count_limit) {
        ++start_frame_count;
    }
    if (realism_level != 1) {
        return;
    }
    write_position(nv_route[nv_present_position]);
    lat_set = sens_latitude;
    if (start_frame_count == quick_start_power_frame) {
        switch_on_radio_and_power();
        quick_start_set_gyro_flags();
    } else if (start_frame_count == quick_start_align_frame) {
        align_frame();
    }
}
