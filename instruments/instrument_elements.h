// Bitmap ids of the flight instruments' resources and the element forms they add to the core's:
// the drum of a counter (a moving image behind its window, moved by the drum value) and the
// value callbacks that read a double or a drum of the instruments' state.
#pragma once

#include <cstdint>

#include "core/gauge_elements.h"

namespace instrument_bitmap {
// Altimeters UVO, UVF.
inline constexpr int32_t uvo_background = 29100;
inline constexpr int32_t uvo_face = 29101;
inline constexpr int32_t uvf_background = 29102;
inline constexpr int32_t uvf_face = 29103;
inline constexpr int32_t altimeter_drum = 29104;    // 0..9 and 0 again, a drum value per step
inline constexpr int32_t pressure_drum = 29105;
inline constexpr int32_t altimeter_flag = 29106;
inline constexpr int32_t altimeter_needle = 29107;
// Air-speed and Mach indicator USIM, Mach meter UM_S.
inline constexpr int32_t usim_background = 29110;
inline constexpr int32_t usim_face = 29111;
inline constexpr int32_t usim_mark = 29112;
inline constexpr int32_t usim_flag = 29113;
inline constexpr int32_t mach_drum = 29114;
inline constexpr int32_t usim_fixed_pointer = 29115;
inline constexpr int32_t usim_needle = 29116;
inline constexpr int32_t usim_at_index = 29117;
inline constexpr int32_t usim_index = 29118;
inline constexpr int32_t usim_knob_mark = 29119;
inline constexpr int32_t usim_service = 29120;
inline constexpr int32_t ums_background = 29121;
inline constexpr int32_t ums_face = 29122;
inline constexpr int32_t ums_flag = 29123;
inline constexpr int32_t ums_mach_needle = 29124;
inline constexpr int32_t ums_tas_needle = 29125;
// Radio altimeters RV_5M_*, AUASP.
inline constexpr int32_t rv_background = 29200;
inline constexpr int32_t rv_needle = 29201;
inline constexpr int32_t rv_index = 29202;
inline constexpr int32_t rv_flag = 29203;
inline constexpr int32_t rv_lamp = 29204;
inline constexpr int32_t rv_face = 29205;
inline constexpr int32_t auasp_background = 29210;
inline constexpr int32_t auasp_sector = 29211;
inline constexpr int32_t auasp_pointer = 29212;
inline constexpr int32_t auasp_load_needle = 29213;
inline constexpr int32_t auasp_lamp = 29214;
inline constexpr int32_t auasp_face = 29215;
// Course indicators IKU, IKU_2P.
inline constexpr int32_t iku_background = 29300;
inline constexpr int32_t iku_face = 29301;
inline constexpr int32_t iku_card = 29302;
inline constexpr int32_t iku_switch_pointer = 29303;
inline constexpr int32_t iku_switch_label = 29304;  // four pictures: ADF 1, ADF 2, VOR 1, VOR 2
inline constexpr int32_t iku_needle_1 = 29305;
inline constexpr int32_t iku_needle_2 = 29306;
}  // namespace instrument_bitmap

namespace instrument_elements {

// The int32_t drum value the element's data points at.
inline double HOSTAPI drum_value(const GaugeElement* e) { return gauge::datum(e); }
// The double the element's data points at.
inline double HOSTAPI double_value(const GaugeElement* e) { return gauge::datum_double(e); }

// A counter drum: a moving image behind its window, moved by the drum value 0..999 (the last
// tenth of a turn shows the roll to the next digit).
constexpr GaugeElement drum(int32_t bitmap, int32_t x, int32_t y, const int32_t* shown) {
    return gauge::with_value(gauge::element(GAUGE_ELEMENT_MOVING, bitmap, x, y, gauge::image_normal, nullptr),
                             drum_value, shown);
}

// The dial of the altimeters UVO and UVF behind the background: the altitude drums 4..1, the
// pressure drums (3..1 or 4..1), the face, the failure flag (shown while air data is invalid)
// and the needle.
template <int PressureDrums>
struct AltimeterTree {
    static constexpr int alt_drums = 4;
    static constexpr int32_t alt_drum_x[alt_drums] = {180, 156, 114, 90};  // drum 1 rightmost
    static constexpr int32_t alt_drum_y = 104, pressure_drum_y = 225;
    GaugeElement alt[alt_drums]{};
    GaugeElement pressure[PressureDrums]{};
    GaugeElement face{}, flag{}, needle{};
    const GaugeElement* children[alt_drums + PressureDrums + 4]{};
    GaugeElement root{};
    constexpr AltimeterTree(int32_t background, int32_t face_bitmap, const int32_t* alt_shown,
                            const int32_t* pressure_shown, const int32_t (&pressure_x)[PressureDrums],
                            const int32_t* air_data_valid, GaugeValueFn needle_angle) {
        int at = 0;
        for (int k = alt_drums - 1; k >= 0; --k) {
            alt[k] = drum(instrument_bitmap::altimeter_drum, alt_drum_x[k], alt_drum_y, alt_shown + k);
            children[at++] = &alt[k];
        }
        for (int k = PressureDrums - 1; k >= 0; --k) {
            pressure[k] = drum(instrument_bitmap::pressure_drum, pressure_x[k], pressure_drum_y, pressure_shown + k);
            children[at++] = &pressure[k];
        }
        face = gauge::static_image(face_bitmap, 0, 0);
        flag = gauge::icon(instrument_bitmap::altimeter_flag, 134, 43, gauge::lamp_cover, air_data_valid, 1);
        needle = gauge::needle(instrument_bitmap::altimeter_needle, 146, 143, needle_angle);
        children[at++] = &face;
        children[at++] = &flag;
        children[at++] = &needle;
        children[at] = nullptr;
        root = gauge::static_image(background, 0, 0, children);
    }
};

}  // namespace instrument_elements
