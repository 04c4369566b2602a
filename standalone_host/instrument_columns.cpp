#include "standalone_host/instrument_columns.h"

#include <cmath>
#include <limits>

#include "core/host_tokens.h"
#include "standalone_host/host.h"

namespace volmar_host {
namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double horizon_px_per_deg = 2.5;  // the horizon bar's travel
constexpr double blank_drum = 10.0;
// Element numbers of diss_ind_w_us in drawing order (the panel background is #1).
constexpr int32_t speed_drum_first = 2;   // #2..#5 units..thousands
constexpr int32_t drift_drum_first = 6;   // #6 tens, #7 units, #8 tenths
constexpr int32_t left_arrow = 10;
constexpr int32_t right_arrow = 11;
// Element numbers of SAU_Pult_2: the lamp H, the set speed's drums #12..#15 thousands..units.
constexpr int32_t altitude_hold_lamp = 8;
constexpr int32_t set_speed_drum_first = 12;
// The autopilot's and the situation indicators' drums: a digit x 100 (the lowest drum turning
// continuously through its hundredths); elements show them as digit + fraction.
constexpr double drum_digit_scale = 100.0;
constexpr int32_t units_setting_metres = 2;
constexpr double metres_per_foot = 0.3048;
constexpr double kmh_per_knot = 1.852;

bool lit(const Host& host, const GaugeElement* e) { return e != nullptr && host.element_value(*e) >= 0.0; }

}  // namespace

const std::vector<std::string>& InstrumentColumns::names() {
    static const std::vector<std::string> list = {"agr72_bank_deg",    "agr72_pitch_deg",   "diss_w_kmh",         "diss_drift_deg",
                                                  "sau_speed_set_kmh", "ias_kmh",           "pnp_track_set_deg",  "sau_altitude_held_m"};
    return list;
}

void InstrumentColumns::resolve(const Host& host) {
    resolved_ = true;
    agr_bank_id_ = host.named_variables().find("agr72_sprite_z");
    agr_bar_id_ = host.named_variables().find("agr72_sprite_y");
    altitude_held_m_ = nan_value;
    const char* const track_drums[3] = {"pnp_l_zpu_cyfr_1", "pnp_l_zpu_cyfr_2", "pnp_l_zpu_cyfr_3"};
    for (int i = 0; i < 3; ++i) track_drum_ids_[i] = host.named_variables().find(track_drums[i]);
    std::string error;
    auto element_of = [&](const char* gauge) {
        size_t instance = 0;
        const bool found = host.find_gauge(gauge, instance, error);
        return [&host, &error, found, instance](int32_t n) {
            const GaugeElement* e = nullptr;
            return found && host.element_by_order(instance, n, e, error) ? e : nullptr;
        };
    };
    const auto pult = element_of("SAU_Pult_2");
    for (int32_t i = 0; i < 4; ++i) set_speed_[i] = pult(set_speed_drum_first + i);
    altitude_lamp_ = pult(altitude_hold_lamp);
    const auto element = element_of("diss_ind_w_us");
    for (int32_t i = 0; i < 4; ++i) speed_[i] = element(speed_drum_first + i);
    for (int32_t i = 0; i < 3; ++i) drift_[i] = element(drift_drum_first + i);
    arrow_left_ = element(left_arrow);
    arrow_right_ = element(right_arrow);
}

void InstrumentColumns::sample(const Host& host, double (&values)[count]) {
    if (!resolved_) resolve(host);
    const NamedVariables& named = host.named_variables();
    values[0] = agr_bank_id_ >= 0 ? -named.get(agr_bank_id_) : nan_value;
    values[1] = agr_bar_id_ >= 0 ? -named.get(agr_bar_id_) / horizon_px_per_deg : nan_value;
    // The drums as numbers; a blank drum means nothing is shown.
    auto drums = [&](const GaugeElement* const* list, int n, double& out) {
        double v = 0.0;
        for (int i = 0; i < n; ++i) {
            if (list[i] == nullptr) return false;
            const double d = host.element_value(*list[i]);
            if (!(d >= 0.0 && d < blank_drum)) return false;
            v = v * 10.0 + std::floor(d);
        }
        out = v;
        return true;
    };
    const GaugeElement* speed_high_first[4] = {speed_[3], speed_[2], speed_[1], speed_[0]};
    double w = 0.0, drift = 0.0;
    values[2] = drums(speed_high_first, 4, w) ? w : nan_value;
    if (drums(drift_, 3, drift)) {
        drift /= 10.0;
        values[3] = lit(host, arrow_left_) && !lit(host, arrow_right_) ? -drift : drift;
    } else {
        values[3] = nan_value;
    }

    // A number on digit drums, highest first: every drum's digit, the lowest with its fraction.
    auto digits = [](const double* d, int n) {
        double v = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(d[i] >= 0.0 && d[i] < blank_drum)) return nan_value;
            v = v * 10.0 + (i + 1 < n ? std::floor(d[i]) : d[i]);
        }
        return v;
    };
    double set_speed[4];
    bool shown = true;
    for (int i = 0; i < 4; ++i) {
        shown = shown && set_speed_[i] != nullptr;
        set_speed[i] = shown ? host.element_value(*set_speed_[i]) : nan_value;
    }
    values[4] = shown ? digits(set_speed, 4) : nan_value;
    values[5] = host.token_value(HOST_TOKEN_INDICATED_AIRSPEED) * kmh_per_knot;
    double track[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t id = track_drum_ids_[2 - i];
        track[i] = id >= 0 ? named.get(id) / drum_digit_scale : nan_value;
    }
    values[6] = digits(track, 3);
    // The altitude held: taken on the frame the lamp lights, kept while it stays lit.
    if (!lit(host, altitude_lamp_)) {
        altitude_held_m_ = nan_value;
    } else if (std::isnan(altitude_held_m_)) {
        const double baro = host.token_value(HOST_TOKEN_BARO_ALTITUDE);
        altitude_held_m_ = host.token_value(HOST_TOKEN_UNITS_SETTING) == units_setting_metres ? baro : baro * metres_per_foot;
    }
    values[7] = altitude_held_m_;
}

}  // namespace volmar_host
