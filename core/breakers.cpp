#include "core/breakers.h"

#include "core/annunciators.h"
#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"

// The switch families. Widths are the default widths of the gauge list.

// X(gauge, width_mm, per-frame callback or nullptr): two-position switches and breakers; a
// click inverts the state, the picture is 2 when on and 0 when off.
#define VOLMAR_TOGGLE_GAUGES(X) \
    X(azs36_ikv72_1, 15, nullptr) \
    X(azs36_ikv72_kurs_1, 15, nullptr) \
    X(azs115_ikv72_1, 15, nullptr) \
    X(azs36_ikv72_2, 15, nullptr) \
    X(azs36_ikv72_kurs_2, 15, nullptr) \
    X(azs115_ikv72_2, 15, nullptr) \
    X(azs36_ikv72_3, 15, nullptr) \
    X(azs36_ikv72_kurs_3, 15, nullptr) \
    X(azs115_ikv72_3, 15, nullptr) \
    X(azs200_pizma_pult, 15, nullptr) \
    X(azs200_pizma_cvm, 15, pizma_cvm_callback) \
    X(AZS_Test_1, 15, nullptr) \
    X(AZS_Test_2, 15, nullptr) \
    X(AZS_Test_3, 15, nullptr) \
    X(AZS_Test_4, 15, nullptr) \
    X(AZS_Test_5, 15, nullptr) \
    X(Key_Test_1, 15, nullptr) \
    X(Key_Test_2, 15, nullptr) \
    X(AZS36_SSOS, 15, nullptr) \
    X(azs_osv_kil, 17, nullptr) \
    X(AZS_USH_Ind, 15, nullptr) \
    X(AZS_EUP_Left, 15, nullptr) \
    X(AZS_EUP_Right, 15, nullptr) \
    X(AZS_TKS_Left, 15, nullptr) \
    X(AZS_TKS_Right, 15, nullptr) \
    X(AZS_CGV_Left, 15, nullptr) \
    X(AZS_CGV_Right, 15, nullptr) \
    X(AZS27_CGV_K, 15, nullptr) \
    X(AZS36_1_CGV_K, 15, nullptr) \
    X(AZS36_2_CGV_K, 15, nullptr) \
    X(AZS36_VK53_left, 15, nullptr) \
    X(AZS36_VK53_right, 15, nullptr) \
    X(AZS36_VK53_rezerv, 15, nullptr) \
    X(AZS27_VK53_left, 15, nullptr) \
    X(AZS27_VK53_right, 15, nullptr) \
    X(AZS27_VK53_rezerv, 15, nullptr) \
    X(AZS_PT_125, 15, nullptr) \
    X(AZS27_L_TKS, 15, nullptr) \
    X(AZS27_P_TKS, 15, nullptr) \
    X(AZS36_AGB_3, 15, nullptr) \
    X(AZS27_L_BKK, 15, nullptr) \
    X(AZS27_P_BKK, 15, nullptr) \
    X(AZS36_P_BKK, 15, nullptr) \
    X(AZS36_P_1_BKK, 15, nullptr) \
    X(AZS27_L_SNP, 15, nullptr) \
    X(AZS27_P_SNP, 15, nullptr) \
    X(AZS27_L_CGV_L, 15, nullptr) \
    X(AZS27_P_CGV_P, 15, nullptr) \
    X(AZS_TKS_Obogrev, 15, nullptr) \
    X(AZS_Signal_AG_1, 15, nullptr) \
    X(AZS_Signal_AG_2, 15, nullptr) \
    X(AZS27_L_VBE, 15, nullptr) \
    X(AZS27_P_VBE, 15, nullptr) \
    X(AZS27_SAU_OSN, 15, nullptr) \
    X(AZS27_SAU_DUBL, 15, nullptr) \
    X(AZS27_Ruchn_RMT, 15, nullptr) \
    X(AZS27_AvarOtklRM, 15, nullptr) \
    X(AZS27_SignalNavSyst, 15, nullptr) \
    X(AZS115_SAU_OSN, 15, nullptr) \
    X(AZS115_SAU_DUBL, 15, nullptr) \
    X(AZS115_RuchnTrimRV, 15, nullptr) \
    X(AZS115_SoundSAU, 15, nullptr) \
    X(AZS36_SAU_OSN, 15, nullptr) \
    X(AZS36_SAU_DUBL, 15, nullptr) \
    X(AZS36_UkazatZakr, 15, nullptr) \
    X(AZS_DISS_SushaMore, 15, nullptr) \
    X(AZS27_SVS_L, 15, nullptr) \
    X(AZS27_SVS_P, 15, nullptr) \
    X(AZS27_SVS, 15, nullptr) \
    X(AZS27_SVS_Obogr, 15, nullptr) \
    X(AZS115_SVS, 15, nullptr) \
    X(AZS36_SVS_Vent_L, 15, nullptr) \
    X(AZS36_SVS_Vent_P, 15, nullptr) \
    X(AZS27_DISS, 15, nullptr) \
    X(AZS36_DISS, 15, nullptr) \
    X(AZS115_DISS, 15, nullptr) \
    X(AZS27_RV_5_1, 15, nullptr) \
    X(AZS27_RV_5_2, 15, nullptr) \
    X(AZS115_RV_5_1, 15, nullptr) \
    X(AZS115_RV_5_2, 15, nullptr) \
    X(AZS36_APS_O, 15, nullptr) \
    X(AZS36_APS_D, 15, nullptr) \
    X(AZS27_APS_O, 15, nullptr) \
    X(AZS27_APS_D, 15, nullptr) \
    X(AZS27_NV_PB, 15, nullptr) \
    X(AZS36_NV_PB, 15, nullptr) \
    X(AZS115_NV_PB, 15, nullptr) \
    X(AZS27_RSBN, 15, nullptr) \
    X(AZS36_RSBN, 15, nullptr) \
    X(AZS115_RSBN, 15, nullptr) \
    X(AZS27_KursMP_1, 15, nullptr) \
    X(AZS27_KursMP_2, 15, nullptr) \
    X(AZS36_KursMP_1, 15, nullptr) \
    X(AZS36_KursMP_2, 15, nullptr) \
    X(AZS27_RMI_1, 15, nullptr) \
    X(AZS27_RMI_2, 15, nullptr) \
    X(AZS27_ARK_1, 15, nullptr) \
    X(AZS27_ARK_2, 15, nullptr) \
    X(AZS115_ARK_1, 15, nullptr) \
    X(AZS115_ARK_2, 15, nullptr) \
    X(AZS27_SD_67, 15, nullptr) \
    X(AZS27_SDK_67, 15, nullptr) \
    X(AZS36_SD_67, 15, nullptr) \
    X(AZS36_SDK_67, 15, nullptr) \
    X(AZS27_AT_O, 15, nullptr) \
    X(AZS27_AT_D, 15, nullptr) \
    X(AZS36_AT_O, 15, nullptr) \
    X(AZS36_AT_D, 15, nullptr) \
    X(AZS115_AT_O, 15, nullptr) \
    X(AZS115_AT_D, 15, nullptr)

// X(gauge, width_mm, picture rule, tooltip text): toggles with a tooltip over the whole gauge.
// The radio-altimeter switches show picture 0 when on and 2 when off.
#define VOLMAR_TOGGLE_TOOLTIP_GAUGES(X)                                                  \
    X(AZS_Anti_Ice, 15, gauge::picture_on_off, "Anti-Ice")                               \
    X(ARK_VOR_1_Key, 15, gauge::picture_on_off, "VOR/ADF 1 Pointer Mode")                \
    X(ARK_VOR_2_Key, 15, gauge::picture_on_off, "VOR/ADF 2 Pointer Mode")                \
    X(AZS_RV_5_1, 32, gauge::picture_off_on, "Radio Altimeter 1 Power")                  \
    X(AZS_RV_5_2, 32, gauge::picture_off_on, "Radio Altimeter 2 Power")

// X(gauge, width_mm): switches under a cover; right click moves the cover, left click the
// switch while the cover is open; closing the cover turns the switch on.
#define VOLMAR_COVERED_GAUGES(X) \
    X(AZS_GearSiren, 17)         \
    X(Spoilers_RUD_key, 15)      \
    X(AZS_BKK_vkl, 15)           \
    X(AZS_AT_Muft_1, 15)         \
    X(AZS_AT_Muft_2, 15)         \
    X(AZS_AT_Muft_3, 15)         \
    X(AZS_AT_Muft_4, 15)

// X(gauge, width_mm): spring-loaded test switches with a cover, 2 up, 1 neutral, 0 down.
#define VOLMAR_TEST_SWITCH_GAUGES(X) \
    X(AZS_AUASP_Test, 17)            \
    X(BKK_Test, 15)

namespace {

using namespace gauge;

// Switch bitmaps in gauge pixels.
constexpr int32_t switch_w = 35;
constexpr int32_t switch_h = 106;
constexpr int32_t wide_switch_w = 70;  // the 32 mm radio-altimeter switches

constexpr int32_t width_px(int32_t width_mm) { return width_mm >= 30 ? wide_switch_w : switch_w; }

int32_t flipped(int32_t state) { return state != 0 ? 0 : 1; }

// --- Toggles -----------------------------------------------------------------------------------

template <int32_t& State>
int32_t HOSTAPI toggle_click(const PixelPoint*, uint32_t) {
    State = flipped(State);
    return 1;
}

#define VOLMAR_TOGGLE_TABLES(name, width, callback)                                                    \
    constexpr GaugeElement tree_##name = icon(bitmap::breaker, 0, 0, picture_on_off, &name);           \
    constexpr MouseArea mouse_##name[] = {begin_group(), hand(0, 0, switch_w, switch_h, left, toggle_click<name>), \
                                          end_group(), end_list()};
VOLMAR_TOGGLE_GAUGES(VOLMAR_TOGGLE_TABLES)
#undef VOLMAR_TOGGLE_TABLES

#define VOLMAR_TOGGLE_TOOLTIP_TABLES(name, width, picture, text)                                   \
    constexpr GaugeElement tree_##name =                                                           \
        icon(width >= 30 ? bitmap::breaker_wide : bitmap::breaker, 0, 0, picture, &name);          \
    constexpr MouseArea mouse_##name[] = {begin_group(), tooltip(text),                            \
                                          hand(0, 0, width_px(width), switch_h, left, toggle_click<name>), \
                                          end_group(), end_list()};
VOLMAR_TOGGLE_TOOLTIP_GAUGES(VOLMAR_TOGGLE_TOOLTIP_TABLES)
#undef VOLMAR_TOGGLE_TOOLTIP_TABLES

// --- Covered switches ----------------------------------------------------------------------

template <int32_t& State, int32_t& Cover>
int32_t HOSTAPI covered_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        Cover = flipped(Cover);
        if (Cover == switch_cover_closed) {
            State = 1;
        }
    } else if (is_left_click(flags) && Cover == switch_cover_open) {
        State = flipped(State);
    }
    return 1;
}

#define VOLMAR_COVERED_TABLES(name, width)                                                          \
    constexpr GaugeElement cover_##name = icon(bitmap::switch_cover, 0, 0, picture_value, &name##_cover, 2); \
    constexpr const GaugeElement* children_##name[] = {&cover_##name, nullptr};                    \
    constexpr GaugeElement tree_##name =                                                           \
        icon(bitmap::covered_switch, 0, 0, picture_value, &name, 2, image_normal, children_##name); \
    constexpr MouseArea mouse_##name[] = {                                                         \
        begin_group(), hand(0, 0, switch_w, switch_h, left_right, covered_click<name, name##_cover>), \
        end_group(), end_list()};
VOLMAR_COVERED_GAUGES(VOLMAR_COVERED_TABLES)
#undef VOLMAR_COVERED_TABLES

// --- Spring-loaded test switches -------------------------------------------------------------

template <int32_t& Position, int32_t& Cover, int32_t Target>
int32_t HOSTAPI test_switch_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        Cover = flipped(Cover);
        if (Cover == switch_cover_closed) {
            Position = test_switch_neutral;
        }
    } else if (is_left_click(flags)) {
        if (Cover == switch_cover_open) {
            Position = Target;
        }
    } else if (is_left_release(flags)) {
        Position = test_switch_neutral;
    }
    return 1;
}

// Picture 1 up, 0 down, nothing in the neutral position.
double HOSTAPI test_switch_picture(const GaugeElement* e) {
    switch (datum(e)) {
        case test_switch_up:
            return 1;
        case test_switch_down:
            return 0;
        default:
            return hidden;
    }
}

constexpr int32_t test_area_h = 33;
constexpr int32_t test_lower_y = 72;

#define VOLMAR_TEST_SWITCH_TABLES(name, width)                                                     \
    constexpr GaugeElement cover_##name = icon(bitmap::switch_cover, 0, 0, picture_value, &name##_cover, 2); \
    constexpr const GaugeElement* children_##name[] = {&cover_##name, nullptr};                    \
    constexpr GaugeElement tree_##name =                                                           \
        icon(bitmap::test_switch, 0, 0, test_switch_picture, &name, 2, image_normal, children_##name); \
    constexpr MouseArea mouse_##name[] = {                                                         \
        begin_group(),                                                                             \
        hand(0, 0, switch_w, test_area_h, left_right_release,                                      \
             test_switch_click<name, name##_cover, test_switch_up>),                               \
        hand(0, test_lower_y, switch_w, test_area_h, left_right_release,                           \
             test_switch_click<name, name##_cover, test_switch_down>),                             \
        end_group(), end_list()};
VOLMAR_TEST_SWITCH_GAUGES(VOLMAR_TEST_SWITCH_TABLES)
#undef VOLMAR_TEST_SWITCH_TABLES

// --- The battery switch AZS_AKKUM ------------------------------------------------------------

int32_t HOSTAPI akkum_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        AZS_AKKUM_cover = flipped(AZS_AKKUM_cover);
        if (AZS_AKKUM_cover == switch_cover_closed && sens_battery_master == 0) {
            send_event(event_battery_toggle, 0);
        }
    } else if (is_left_click(flags) && AZS_AKKUM_cover == switch_cover_open) {
        send_event(event_battery_toggle, 0);
    }
    return 1;
}

double HOSTAPI battery_picture(const GaugeElement*) { return sens_battery_master != 0 ? 1 : 0; }

constexpr GaugeElement cover_AZS_AKKUM = icon(bitmap::switch_cover, 0, 0, picture_value, &AZS_AKKUM_cover, 2);
constexpr const GaugeElement* children_AZS_AKKUM[] = {&cover_AZS_AKKUM, nullptr};
constexpr GaugeElement tree_AZS_AKKUM =
    icon(bitmap::covered_switch, 0, 0, battery_picture, nullptr, 2, image_normal, children_AZS_AKKUM);
constexpr MouseArea mouse_AZS_AKKUM[] = {begin_group(), hand(0, 0, switch_w, switch_h, left_right, akkum_click),
                                         end_group(), end_list()};

// --- The latching three-position switch AZS_Zvonok_Opory -------------------------------------

template <int32_t Target>
int32_t HOSTAPI zvonok_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        AZS_Zvonok_Opory_cover = flipped(AZS_Zvonok_Opory_cover);
        if (AZS_Zvonok_Opory_cover == switch_cover_closed) {
            AZS_Zvonok_Opory = 2;
        }
    } else if (is_left_click(flags) && AZS_Zvonok_Opory_cover == switch_cover_open) {
        AZS_Zvonok_Opory = Target;
    }
    return 1;
}

// Picture 1 up (2), 0 down (0), nothing in the middle.
double HOSTAPI zvonok_picture(const GaugeElement* e) {
    switch (datum(e)) {
        case 2:
            return 1;
        case 0:
            return 0;
        default:
            return hidden;
    }
}

constexpr int32_t third_h = switch_h / 3;
constexpr GaugeElement cover_AZS_Zvonok_Opory =
    icon(bitmap::switch_cover, 0, 0, picture_value, &AZS_Zvonok_Opory_cover, 2);
constexpr const GaugeElement* children_AZS_Zvonok_Opory[] = {&cover_AZS_Zvonok_Opory, nullptr};
constexpr GaugeElement tree_AZS_Zvonok_Opory =
    icon(bitmap::three_position, 0, 0, zvonok_picture, &AZS_Zvonok_Opory, 2, image_normal, children_AZS_Zvonok_Opory);
constexpr MouseArea mouse_AZS_Zvonok_Opory[] = {begin_group(),
                                                hand(0, 0, switch_w, third_h, left_right, zvonok_click<2>),
                                                hand(0, third_h, switch_w, third_h, left_right, zvonok_click<1>),
                                                hand(0, 2 * third_h, switch_w, switch_h - 2 * third_h, left_right,
                                                     zvonok_click<0>),
                                                end_group(),
                                                end_list()};

// --- The emergency-light switch AzsAvarOsvTrap -----------------------------------------------

// The cover opens at any time, but closes only over a switch that is off.
int32_t HOSTAPI avar_osv_click(const PixelPoint*, uint32_t flags) {
    if (is_right_click(flags)) {
        if (AzsAvarOsvTrap_cover == switch_cover_closed) {
            AzsAvarOsvTrap_cover = switch_cover_open;
        } else if (AzsAvarOsvTrap == 0) {
            AzsAvarOsvTrap_cover = switch_cover_closed;
        }
    } else if (is_left_click(flags) && AzsAvarOsvTrap_cover == switch_cover_open) {
        AzsAvarOsvTrap = flipped(AzsAvarOsvTrap);
    }
    return 1;
}

constexpr GaugeElement cover_AzsAvarOsvTrap =
    icon(bitmap::switch_cover, 0, 0, picture_value, &AzsAvarOsvTrap_cover, 2);
constexpr const GaugeElement* children_AzsAvarOsvTrap[] = {&cover_AzsAvarOsvTrap, nullptr};
constexpr GaugeElement tree_AzsAvarOsvTrap =
    icon(bitmap::covered_switch, 0, 0, picture_value, &AzsAvarOsvTrap, 2, image_normal, children_AzsAvarOsvTrap);
constexpr MouseArea mouse_AzsAvarOsvTrap[] = {begin_group(),
                                              hand(0, 0, switch_w, switch_h, left_right, avar_osv_click),
                                              end_group(), end_list()};

// --- Selectors -------------------------------------------------------------------------------

template <int32_t& State, int32_t Value>
int32_t HOSTAPI set_click(const PixelPoint*, uint32_t) {
    State = Value;
    return 1;
}

// Doppler mode: three areas of 30 x 20 at y 0, 22, 45 set work, standby and test.
constexpr int32_t diss_area_w = 30;
constexpr int32_t diss_area_h = 20;
constexpr GaugeElement tree_AZS_DISS_Rezim = icon(bitmap::selector, 0, 0, picture_value, &AZS_DISS_Rezim);
constexpr MouseArea mouse_AZS_DISS_Rezim[] = {
    begin_group(),
    tooltip("DISS Mode"),
    hand(0, 0, diss_area_w, diss_area_h, left, set_click<AZS_DISS_Rezim, 2>),
    hand(0, 22, diss_area_w, diss_area_h, left, set_click<AZS_DISS_Rezim, 1>),
    hand(0, 45, diss_area_w, diss_area_h, left, set_click<AZS_DISS_Rezim, 0>),
    end_group(),
    end_list()};

// Navigation source: first inertial unit (2), the NV (1), second inertial unit (0), in the
// upper, middle and lower thirds of the switch, each 30 x 20.
constexpr int32_t nav_source_area_w = 30;
constexpr int32_t nav_source_area_h = 20;
constexpr GaugeElement tree_tumbler_I1_NV_I2 = icon(bitmap::selector, 0, 0, picture_value, &tumbler_I1_NV_I2);
constexpr MouseArea mouse_tumbler_I1_NV_I2[] = {
    begin_group(),
    hand(0, 0, nav_source_area_w, nav_source_area_h, left, set_click<tumbler_I1_NV_I2, 2>),
    hand(0, nav_source_area_h, nav_source_area_w, nav_source_area_h, left, set_click<tumbler_I1_NV_I2, 1>),
    hand(0, 2 * nav_source_area_h, nav_source_area_w, nav_source_area_h, left, set_click<tumbler_I1_NV_I2, 0>),
    end_group(),
    end_list()};

// Nose-wheel steering setting, 1 (pedals) or 255 (handle); the control wheel has the same button.
int32_t HOSTAPI nose_gear_click(const PixelPoint*, uint32_t) {
    AZS_Nose_Gear_Contr = AZS_Nose_Gear_Contr == nose_steering_handle ? nose_steering_pedals : nose_steering_handle;
    return 1;
}

}  // namespace

// Picture 0 for handle steering, 2 for pedals, 1 for anything else (shared with the wheel).
double HOSTAPI nose_steering_picture(const GaugeElement*) {
    switch (AZS_Nose_Gear_Contr) {
        case nose_steering_handle:
            return picture_off;
        case nose_steering_pedals:
            return picture_on;
        default:
            return picture_middle;
    }
}
int32_t HOSTAPI nose_steering_click(const PixelPoint* point, uint32_t flags) { return nose_gear_click(point, flags); }

namespace {

constexpr GaugeElement tree_AZS_Nose_Gear_Contr = icon(bitmap::breaker, 0, 0, nose_steering_picture, nullptr);
constexpr MouseArea mouse_AZS_Nose_Gear_Contr[] = {begin_group(), hand(0, 0, switch_w, switch_h, left, nose_gear_click),
                                                   end_group(), end_list()};

// --- Switches that mirror a host state -------------------------------------------------------

constexpr int32_t token_panel_light = 10;
constexpr int32_t token_pitot_heat = 13;

template <int32_t Token>
double HOSTAPI host_state_picture(const GaugeElement*) {
    static TokenVar record{Token, nullptr, 0, 0.0, 0.0};
    if (panel_services == nullptr) {
        return picture_off;
    }
    panel_services->token_var_read(record);
    return record.value != 0.0 ? picture_on : picture_off;
}

template <uint32_t Event>
int32_t HOSTAPI host_event_click(const PixelPoint*, uint32_t) {
    send_event(Event, 0);
    return 1;
}

constexpr GaugeElement tree_AZS_Panel_Light = icon(bitmap::breaker, 0, 0, host_state_picture<token_panel_light>, nullptr);
constexpr MouseArea mouse_AZS_Panel_Light[] = {begin_group(), tooltip("Panel Light"),
                                               hand(0, 0, switch_w, switch_h, left, host_event_click<event_panel_light_toggle>),
                                               end_group(), end_list()};
constexpr GaugeElement tree_AZS_Pitot = icon(bitmap::breaker, 0, 0, host_state_picture<token_pitot_heat>, nullptr);
constexpr MouseArea mouse_AZS_Pitot[] = {begin_group(), tooltip("Pitot Heat"),
                                         hand(0, 0, switch_w, switch_h, left, host_event_click<event_pitot_heat_toggle>),
                                         end_group(), end_list()};

// --- Buttons ---------------------------------------------------------------------------------

// Caging of the control vertical: held down, each repeat restarts the 18 frames.
int32_t HOSTAPI arret_click(const PixelPoint*, uint32_t) {
    cgv_k_caged = 1;
    cgv_k_cage_timer = cgv_k_cage_frames;
    return 1;
}
constexpr int32_t arret_w = 44;
constexpr int32_t arret_h = 43;
double HOSTAPI arret_picture(const GaugeElement*) { return cgv_k_cage_timer > 0 ? 1 : 0; }
constexpr GaugeElement tree_Arret_CGV_K = icon(bitmap::button, 0, 0, arret_picture, nullptr, 2);
constexpr MouseArea mouse_Arret_CGV_K[] = {begin_group(), hand(0, 0, arret_w, arret_h, left_repeat, arret_click),
                                           end_group(), end_list()};

// Silences the warning: the warning lamp goes out until the next warning.
int32_t HOSTAPI otkl_zvuk_click(const PixelPoint*, uint32_t) {
    warning_lamp_flag = 0;
    return 1;
}
constexpr int32_t otkl_zvuk_size = 20;
constexpr GaugeElement tree_Otkl_Zvuk_Tablo = static_image(bitmap::button_plate, 0, 0);
constexpr MouseArea mouse_Otkl_Zvuk_Tablo[] = {begin_group(), hand(0, 0, otkl_zvuk_size, otkl_zvuk_size, left, otkl_zvuk_click),
                                               end_group(), end_list()};

}  // namespace

// --- Per-frame callbacks -----------------------------------------------------------------------

void HOSTAPI akkum_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code != GAUGE_SERVICE_PRE_UPDATE) {
        return;
    }
    AZS_AKKUM = sens_battery_master != 0 ? 1 : 0;
    if (AZS_AKKUM == 0) {
        AZS_AKKUM_cover = switch_cover_open;
    }
}

void HOSTAPI pizma_cvm_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        azs200_pizma_pult = azs200_pizma_cvm;
    }
}

// --- Gauge headers -----------------------------------------------------------------------------

#define VOLMAR_SWITCH_HEADER(name, width, callback, ...) \
    GaugeHeader gauge_header_##name = make_gauge_header(#name, &tree_##name, width, mouse_##name, callback);
#define VOLMAR_SWITCH_HEADER_NO_CALLBACK(name, width, ...) VOLMAR_SWITCH_HEADER(name, width, nullptr)

VOLMAR_TOGGLE_GAUGES(VOLMAR_SWITCH_HEADER)
VOLMAR_TOGGLE_TOOLTIP_GAUGES(VOLMAR_SWITCH_HEADER_NO_CALLBACK)
VOLMAR_COVERED_GAUGES(VOLMAR_SWITCH_HEADER_NO_CALLBACK)
VOLMAR_TEST_SWITCH_GAUGES(VOLMAR_SWITCH_HEADER_NO_CALLBACK)
VOLMAR_SWITCH_HEADER(AZS_AKKUM, 17, akkum_callback)
VOLMAR_SWITCH_HEADER(AZS_Zvonok_Opory, 17, nullptr)
VOLMAR_SWITCH_HEADER(AzsAvarOsvTrap, 17, nullptr)
VOLMAR_SWITCH_HEADER(AZS_DISS_Rezim, 15, nullptr)
VOLMAR_SWITCH_HEADER(tumbler_I1_NV_I2, 30, nullptr)
VOLMAR_SWITCH_HEADER(AZS_Nose_Gear_Contr, 15, nullptr)
VOLMAR_SWITCH_HEADER(AZS_Panel_Light, 15, nullptr)
VOLMAR_SWITCH_HEADER(AZS_Pitot, 15, nullptr)
VOLMAR_SWITCH_HEADER(Arret_CGV_K, 20, nullptr)
VOLMAR_SWITCH_HEADER(Otkl_Zvuk_Tablo, 50, nullptr)

#undef VOLMAR_SWITCH_HEADER_NO_CALLBACK
#undef VOLMAR_SWITCH_HEADER
