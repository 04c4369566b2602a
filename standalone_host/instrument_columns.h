// The track log's instrument columns: what the cockpit shows of the standby horizon and the
// Doppler meter, read the way a person reads them (the horizon's named variables, the Doppler
// indicator's drums and arrows), in the world's signs (bank right positive, pitch nose up
// positive), so that each stands beside the world's own column in the log.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/host_abi.h"

namespace volmar_host {

class Host;

class InstrumentColumns {
public:
    // agr72_bank_deg, agr72_pitch_deg (beside bank_deg, pitch_deg), diss_w_kmh and
    // diss_drift_deg (beside ground_speed_kmh, drift_deg).
    static const std::vector<std::string>& names();
    static constexpr size_t count = 4;

    // The values now; NaN where the instrument is missing or shows nothing (a blank drum).
    // The sources are found once, on the first call after the modules started.
    void sample(const Host& host, double (&values)[count]);

private:
    void resolve(const Host& host);

    bool resolved_ = false;
    int32_t agr_bank_id_ = -1;
    int32_t agr_bar_id_ = -1;
    // diss_ind_w_us: speed drums units..thousands, drift drums tens, units, tenths, the two
    // arrows (left, right).
    const GaugeElement* speed_[4] = {};
    const GaugeElement* drift_[3] = {};
    const GaugeElement* arrow_left_ = nullptr;
    const GaugeElement* arrow_right_ = nullptr;
};

}  // namespace volmar_host
