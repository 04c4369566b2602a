#include "standalone_host/instrument_columns.h"

#include <cmath>
#include <limits>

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

bool lit(const Host& host, const GaugeElement* e) { return e != nullptr && host.element_value(*e) >= 0.0; }

}  // namespace

const std::vector<std::string>& InstrumentColumns::names() {
    static const std::vector<std::string> list = {"agr72_bank_deg", "agr72_pitch_deg", "diss_w_kmh", "diss_drift_deg"};
    return list;
}

void InstrumentColumns::resolve(const Host& host) {
    resolved_ = true;
    agr_bank_id_ = host.named_variables().find("agr72_sprite_z");
    agr_bar_id_ = host.named_variables().find("agr72_sprite_y");
    size_t instance = 0;
    std::string error;
    if (!host.find_gauge("diss_ind_w_us", instance, error)) return;
    auto element = [&](int32_t n) {
        const GaugeElement* e = nullptr;
        return host.element_by_order(instance, n, e, error) ? e : nullptr;
    };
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
}

}  // namespace volmar_host
