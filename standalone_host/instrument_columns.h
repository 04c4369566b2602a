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
    // diss_drift_deg (beside ground_speed_kmh, drift_deg); sau_lamps (the lit lamps of
    // SAU_Pult_2 as the bits sau_lamp_*), sau_selector (the navigation selector: 0 APR, 1 HEAD,
    // 2 NV-PB) and sau_channels (the lamps of SAU_Pult_3, bit 3 x row + column: rows yaw, bank,
    // pitch, APS, AT; columns main, backup, failed).
    static const std::vector<std::string>& names();
    static constexpr size_t count = 7;
    static constexpr size_t sau_lamp_count = 9;
    static constexpr size_t sau_channel_lamp_count = 15;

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
    // SAU_Pult_2: the nine lamps and the selector's needle; SAU_Pult_3: its fifteen lamps.
    const GaugeElement* sau_lamp_[sau_lamp_count] = {};
    const GaugeElement* sau_selector_ = nullptr;
    const GaugeElement* sau_channel_lamp_[sau_channel_lamp_count] = {};
};

// The bits of the sau_lamps column, in the order of SAU_Pult_2's lamps.
enum SauLampBit : unsigned {
    sau_lamp_ap = 1u << 0,
    sau_lamp_at = 1u << 1,
    sau_lamp_aps = 1u << 2,
    sau_lamp_goriz = 1u << 3,         // lateral mode: heading, NV-PB or approach
    sau_lamp_heading_knob = 1u << 4,  // heading from the knob
    sau_lamp_vertic = 1u << 5,        // glide slope
    sau_lamp_h = 1u << 6,             // altitude hold (also the glide slope armed)
    sau_lamp_m = 1u << 7,             // Mach hold
    sau_lamp_v = 1u << 8,             // speed hold
};
// The bit of a lamp of the sau_channels column.
constexpr unsigned sau_channel_bit(int row, int column) { return 1u << (3 * row + column); }
inline constexpr int sau_channel_row_bank = 1, sau_channel_row_pitch = 2, sau_channel_row_at = 4;

}  // namespace volmar_host
