// The track log's instrument columns: what the cockpit shows of the standby horizon and the
// Doppler meter, read the way a person reads them (the horizon's named variables, the Doppler
// indicator's drums and arrows), in the world's signs (bank right positive, pitch nose up
// positive), so that each stands beside the world's own column in the log; and what the
// autopilot is set to fly, beside what the world flies: the set speed on the autopilot panel's
// drums, the desired track in the left situation indicator's window, and the altitude the
// altitude hold took (the barometric altitude of the frame its lamp H lit).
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
    // diss_drift_deg (beside ground_speed_kmh, drift_deg); sau_speed_set_kmh (beside ias_kmh,
    // the world's indicated airspeed in the panel's units), pnp_track_set_deg (beside heading_true_deg: the indicator's card
    // shows gyro unit 1, aligned on true north) and sau_altitude_held_m (beside baro_alt_m).
    static const std::vector<std::string>& names();
    static constexpr size_t count = 8;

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
    // SAU_Pult_2: the set speed's drums thousands..units and the lamp H; PNP_L's desired-track
    // drums (named variables) units..hundreds.
    const GaugeElement* set_speed_[4] = {};
    const GaugeElement* altitude_lamp_ = nullptr;
    int32_t track_drum_ids_[3] = {-1, -1, -1};
    double altitude_held_m_;  // NaN while the lamp H is dark
};

}  // namespace volmar_host
