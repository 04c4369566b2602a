#include "core/system_gauges.h"

#include "core/altimeter_knobs.h"
#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/panel_windows.h"
#include "core/tooltips.h"

// X(gauge, width_mm): gauges with no core areas, and the folder of the system that owns each.
#define VOLMAR_SYSTEM_GAUGES(X) \
    X(PultPos, 150) /* nav_computer (punched-card reader, approach pattern) */ \
    X(FlapsInd, 120) /* instruments (position indicators) */ \
    X(Gear_Ind, 90) /* instruments (gear lamps) */ \
    X(Gear_Ind_VC_2P, 160) /* instruments (gear lamps) */ \
    X(IN_3_V, 62) /* instruments (throttle and control positions) */ \
    X(PultVykl_L, 284) /* radio_nav (lighting panels) */ \
    X(PultVykl_R, 284) /* radio_nav (lighting panels) */ \
    X(JoyService, 480) /* crew (joystick service page) */ \
    X(AP_Service, 610) /* autopilot (coefficient service page) */ \
    X(EUP_L, 100) /* instruments (turn indicators) */ \
    X(EUP_P, 100) /* instruments (turn indicators) */ \
    X(RV_5M_1, 100) /* instruments (radio altimeters) */ \
    X(RV_5M_2, 100) /* instruments (radio altimeters) */ \
    X(RV_5M_2_1, 100) /* instruments (radio altimeters) */ \
    X(AUASP, 100) /* instruments (angle of attack) */ \
    X(IKU, 100) /* instruments (course indicators) */ \
    X(IKU_2P, 100) /* instruments (course indicators) */ \
    X(SPU, 100) /* radio_nav (ADF and radio power) */ \
    X(BrakeMan_L, 60) /* instruments (brake pressures) */ \
    X(BrakeMan_P, 60) /* instruments (brake pressures) */ \
    X(BrakeMan_S, 60) /* instruments (brake pressures) */ \
    X(ARK15_1_Pult, 190) /* radio_nav (ADF) */ \
    X(ARK15_2_Pult, 190) /* radio_nav (ADF) */ \
    X(AT_SpeedKey, 15) /* autopilot (control panels) */ \
    X(msrp_pult, 150) /* crew (flight data recorder) */ \
    X(FuelPult, 511) /* systems (fuel) */ \
    X(IP_33_12, 90) /* instruments (throttle positions) */ \
    X(IP_33_34, 90) /* instruments (throttle positions) */ \
    X(PKP_L, 300) /* autopilot (attitude director) */ \
    X(PNP_L, 300) /* autopilot (situation indicators) */ \
    X(PNP_P, 300) /* autopilot (situation indicators) */ \
    X(PizmaPult, 300) /* nav_computer (input panel) */ \
    X(SAU_Pult_1, 150) /* autopilot (control panels) */ \
    X(PizmaPultPPK, 150) /* nav_computer (punched-card reader) */ \
    X(RulInd, 105) /* instruments (control positions) */ \
    X(SAU_Pult_2, 330) /* autopilot (control panels) */ \
    X(SAU_Pult_3, 110) /* autopilot (control panels) */ \
    X(USIM, 110) /* instruments (air-speed indicator) */ \
    X(UM_S, 110) /* instruments (Mach meter) */ \
    X(KursMP_ZPU_1, 180) /* radio_nav (VOR/ILS) */ \
    X(KursMP_ZPU_2, 180) /* radio_nav (VOR/ILS) */ \
    X(KursMP_Pult_1, 180) /* radio_nav (VOR/ILS) */ \
    X(KursMP_Pult_2, 180) /* radio_nav (VOR/ILS) */ \
    X(RadikalPult, 180) /* radio_nav (RSBN) */ \
    X(KursMP_Selekt, 180) /* radio_nav (VOR/ILS) */ \
    X(ISD_1, 80) /* radio_nav (DME) */ \
    X(ISD_2, 80) /* radio_nav (DME) */ \
    X(ISA, 80) /* radio_nav (RSBN) */

namespace {

using namespace gauge;

constexpr MouseArea plain_mouse[] = {begin_group(), end_group(), end_list()};

#define VOLMAR_SYSTEM_TABLES(name, width) \
    constexpr GaugeElement tree_##name = static_image(bitmap::system_gauge, 0, 0);
VOLMAR_SYSTEM_GAUGES(VOLMAR_SYSTEM_TABLES)
VOLMAR_SYSTEM_TABLES(UVO, 100)        /* instruments (altimeters); the setting knob is core */
VOLMAR_SYSTEM_TABLES(UVF, 100)        /* instruments (altimeters); the setting knob is core */
VOLMAR_SYSTEM_TABLES(BSKV_Pult, 180)  /* references (heading-system panel) */
VOLMAR_SYSTEM_TABLES(RUD, 281)        /* instruments (throttle quadrant) */
#undef VOLMAR_SYSTEM_TABLES

// The setting knobs: a down-arrow area at the left and an up-arrow area at the right, inside
// the group of the pressure tooltip.
constexpr int32_t knob_group_x = 239, knob_group_y = 238, knob_group_w = 50, knob_group_h = 45;
constexpr int32_t knob_area_w = 25;
constexpr int32_t knob_up_x = 268;

constexpr MouseArea mouse_UVO[] = {
    begin_group(),
    begin_group(knob_group_x, knob_group_y, knob_group_w, knob_group_h),
    tooltip(tooltip_uvo, 2, tooltip_uvo_args),
    click(knob_group_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_DOWNARROW, left_repeat, uvo_knob_down),
    click(knob_up_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_UPARROW, left_repeat, uvo_knob_up),
    end_group(),
    end_group(),
    end_list()};

constexpr MouseArea mouse_UVF[] = {
    begin_group(),
    begin_group(knob_group_x, knob_group_y, knob_group_w, knob_group_h),
    tooltip(tooltip_uvf, 1, tooltip_uvf_args),
    click(knob_group_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_DOWNARROW, left_repeat, uvf_knob_down),
    click(knob_up_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_UPARROW, left_repeat, uvf_knob_up),
    end_group(),
    end_group(),
    end_list()};

// The tooltip groups of the heading-system panel; its knob areas come with the heading system.
constexpr MouseArea mouse_BSKV_Pult[] = {
    begin_group(),
    begin_group(40, 143, 55, 60),
    tooltip(tooltip_bskv_latitude, 1, tooltip_bskv_latitude_args),
    end_group(),
    begin_group(306, 143, 55, 50),
    tooltip(tooltip_bskv_heading, 2, tooltip_bskv_heading_args),
    end_group(),
    end_group(),
    end_list()};

// The throttle quadrant: four lever areas whose events the host sends itself, and the window
// button.
constexpr MouseArea mouse_RUD[] = {
    begin_group(),
    host_event(19, 180, 55, 80, left, event_throttle_lever_1),
    host_event(80, 180, 40, 80, left, event_throttle_lever_1 + 1),
    host_event(123, 180, 40, 80, left, event_throttle_lever_1 + 2),
    host_event(168, 180, 55, 80, left, event_throttle_lever_1 + 3),
    hand(230, 226, 50, 50, left, window_click<event_window_toggle, window_throttles>),
    end_group(),
    end_list()};

}  // namespace

#define VOLMAR_SYSTEM_HEADER(name, width) \
    GaugeHeader gauge_header_##name = make_gauge_header(#name, &tree_##name, width, plain_mouse, nullptr);
VOLMAR_SYSTEM_GAUGES(VOLMAR_SYSTEM_HEADER)
#undef VOLMAR_SYSTEM_HEADER

GaugeHeader gauge_header_UVO = make_gauge_header("UVO", &tree_UVO, 100, mouse_UVO, nullptr);
GaugeHeader gauge_header_UVF = make_gauge_header("UVF", &tree_UVF, 100, mouse_UVF, nullptr);
GaugeHeader gauge_header_BSKV_Pult = make_gauge_header("BSKV_Pult", &tree_BSKV_Pult, 180, mouse_BSKV_Pult, nullptr);
GaugeHeader gauge_header_RUD = make_gauge_header("RUD", &tree_RUD, 281, mouse_RUD, nullptr);
