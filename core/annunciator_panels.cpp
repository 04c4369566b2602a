#include "core/annunciator_panels.h"

#include <array>
#include <cstring>
#include <iterator>

#include "core/annunciators.h"
#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/panel_windows.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"

namespace {

using namespace gauge;

using LampCondition = bool (*)();

// One lamp: the position of its cover (panel form) or icon (single-lamp form), the cover's
// bitmap, and its condition (null: the lamp shows the lamp test only).
struct Lamp {
    int32_t x, y;
    int32_t cover;
    LampCondition lit;
};

constexpr int32_t std_cover = bitmap::lamp_cover_standard;
constexpr int32_t narrow = bitmap::lamp_cover_narrow;
constexpr int32_t wide = bitmap::lamp_cover_wide;
constexpr LampCondition test_only = nullptr;

// Thresholds of the lamp conditions.
constexpr double spoiler_out_raw = 10500;        // spoiler token, of 16383
constexpr double brake_pressure_lamp = 3.2;      // brake pressure as the indicators show it
constexpr double elev_trim_neutral = 133.44;     // elevator trim units
constexpr double trim_neutral_percent = 5;       // aileron and rudder trim, percent

bool blink(int32_t phase) { return phase != 0; }
bool trim_lamp_power() { return bus115 != 0 && AZS36_UkazatZakr != 0; }

// NV-PB steering from an inertial unit (the central panel and TabloVolmar_3).
bool nv_pb_from_inertial() { return ap_lat_mode == 3 && nav_source != 1; }

// --- Lamp tables ---------------------------------------------------------------------------

// TabloVolmar_Centr: 9 columns x 4 rows, and a fifth row in columns 0, 500, 600, 700, 800.
constexpr int centr_columns = 9;
constexpr int centr_rows = 4;
constexpr int32_t lamp_pitch_x = 100;
constexpr int32_t lamp_pitch_y = 60;
constexpr int32_t centr_last_row_x[] = {0, 500, 600, 700, 800};

constexpr LampCondition centr_condition(int32_t x, int32_t y) {
    if (x == 0 && y == 180) return nv_pb_from_inertial;
    if (x == 600 && y == 60) return [] { return nv_powered != 0 && nv_no_dep_aerodrome != 0; };
    if (x == 700 && y == 60) return [] { return nv_route_end_a != 0; };
    if (x == 800 && y == 60) return [] { return nv_route_end_b != 0; };
    if (x == 800 && y == 0) return [] { return nv_ppm_lamp != 0; };
    return test_only;
}

constexpr std::array<Lamp, 41> make_centr_lamps() {
    std::array<Lamp, 41> lamps{};
    size_t i = 0;
    for (int row = 0; row < centr_rows; ++row) {
        for (int col = 0; col < centr_columns; ++col) {
            const int32_t x = col * lamp_pitch_x, y = row * lamp_pitch_y;
            lamps[i++] = Lamp{x, y, std_cover, centr_condition(x, y)};
        }
    }
    for (int32_t x : centr_last_row_x) {
        lamps[i++] = Lamp{x, centr_rows * lamp_pitch_y, std_cover, test_only};
    }
    return lamps;
}
constexpr auto table_TabloVolmar_Centr = make_centr_lamps();

constexpr std::array<Lamp, 18> table_TabloVolmar_1 = {{
    {0, 0, std_cover, [] { return approach_loc_alarm != 0; }},
    {100, 0, std_cover, [] { return approach_glide_alarm != 0; }},
    {200, 0, narrow, [] { return approach_abort != 0; }},
    {260, 0, std_cover, [] { return rv1_alert != 0 && blink(blink_b); }},
    {360, 0, std_cover, test_only},
    {460, 0, std_cover, test_only},
    {560, 0, std_cover, test_only},
    {660, 0, wide, [] { return ap_vert_mode == 5 && glide_captured != 0 && rv1_powered == 0 && rv2_powered == 0; }},
    {800, 0, std_cover, test_only},
    {900, 0, narrow, [] { return warning_lamp_flag != 0 && blink(blink_b); }},
    {0, 60, std_cover, [] { return bank_main_failed != 0 && bank_backup_failed != 0 && ap_power_any != 0 && blink(blink_b); }},
    {100, 60, wide, [] { return pitch_main_failed != 0 && pitch_backup_failed != 0 && ap_power_any != 0 && blink(blink_b); }},
    {260, 60, std_cover, [] { return ssos_lamp_blink != 0; }},
    {360, 60, std_cover, [] { return aps_main_failed != 0 && aps_backup_failed != 0 && ap_power_any != 0 && blink(blink_b); }},
    {460, 60, std_cover, [] { return at_main_failed != 0 && at_backup_failed != 0 && ap_power_any != 0 && blink(blink_b); }},
    {560, 60, std_cover, test_only},
    {660, 60, wide, [] { return mach_over_09 != 0 && blink(blink_b); }},
    {800, 60, std_cover, test_only},
}};

constexpr std::array<Lamp, 12> table_TabloVolmar_2 = {{
    {100, 0, std_cover, [] { return ap_lat_mode == 3 && nav_source == 1; }},
    {200, 0, std_cover, [] { return aps_main != 0 || aps_backup != 0; }},
    {300, 0, std_cover, [] { return ap_lat_mode == 4 || (loc_lost_flag != 0 && !blink(blink_b)); }},
    {400, 0, std_cover, [] { return (ap_vert_mode == 5 && glide_captured != 0) || (glide_lost_flag != 0 && !blink(blink_b)); }},
    {500, 0, std_cover, [] { return at_mode != 0; }},
    {600, 20, narrow, [] { return ap_vert_mode == 6; }},
    {0, 60, std_cover, [] { return verticals_ok != 0 && sens_bank > bank_limit_shown; }},
    {100, 60, std_cover, [] { return ap_lat_mode == 1; }},
    {200, 60, std_cover, [] { return bkk_off_lamp != 0; }},
    {300, 60, std_cover, test_only},
    {400, 60, std_cover, test_only},
    {500, 60, std_cover, [] { return verticals_ok != 0 && -sens_bank > bank_limit_shown; }},
}};

constexpr std::array<Lamp, 5> table_TabloVolmar_3 = {{
    {0, 0, std_cover, test_only},
    {0, 60, std_cover, test_only},
    {0, 120, std_cover, test_only},
    {0, 180, std_cover, nv_pb_from_inertial},
    {0, 240, std_cover, test_only},
}};

constexpr std::array<Lamp, 4> table_TabloVolmar_RV = {{
    {0, 0, std_cover, test_only},
    {200, 0, std_cover, test_only},
    {100, 60, std_cover, [] { return trim_down_lamp != 0 && blink(blink_a); }},
    {100, 120, std_cover, [] { return trim_up_lamp != 0 && blink(blink_a); }},
}};

constexpr std::array<Lamp, 3> table_TabloVolmar_SPOYL = {{
    {0, 0, std_cover, [] { return trim_lamp_power() && sens_spoiler_left > spoiler_out_raw; }},
    {100, 0, std_cover, test_only},
    {200, 0, std_cover, [] { return trim_lamp_power() && sens_spoiler_right > spoiler_out_raw; }},
}};

constexpr std::array<Lamp, 5> table_TabloVolmar_engine = {{
    {0, 0, std_cover, test_only},
    {0, 60, std_cover, test_only},
    {0, 120, std_cover, test_only},
    {0, 180, std_cover, test_only},
    {0, 240, std_cover, test_only},
}};

constexpr std::array<Lamp, 4> table_TabloVolmar_NoseWheel = {{
    {0, 0, std_cover, test_only},
    {0, 80, std_cover, test_only},
    {0, 140, std_cover, [] { return nose_steer_state_left != 0; }},
    {0, 200, std_cover, [] { return nose_steer_state_right != 0; }},
}};

constexpr std::array<Lamp, 10> table_TabloVolmar_ower = {{
    {0, 0, std_cover, test_only},   {100, 0, std_cover, test_only},   {0, 60, std_cover, test_only},
    {100, 60, std_cover, test_only}, {0, 120, std_cover, test_only},  {100, 120, std_cover, test_only},
    {0, 180, std_cover, test_only}, {100, 180, std_cover, test_only}, {0, 240, std_cover, test_only},
    {100, 240, std_cover, test_only},
}};

// The NV failure lamp: a supplied NV that is not powered or has no departure aerodrome.
constexpr std::array<Lamp, 6> table_TabloVolmar_NV = {{
    {0, 0, std_cover, test_only},
    {100, 0, std_cover, test_only},
    {200, 0, std_cover, test_only},
    {0, 60, std_cover, [] { return nv_supply != 0 && (nv_powered == 0 || nv_no_dep_aerodrome != 0); }},
    {100, 60, std_cover, test_only},
    {200, 60, std_cover, test_only},
}};

constexpr int gyro_units = 3;
bool any_gyro_aligning() {
    for (int i = 0; i < gyro_units; ++i) {
        if (ikv_aligning[i] != 0) return true;
    }
    return false;
}
bool all_gyros_aligned() {
    for (int i = 0; i < gyro_units; ++i) {
        if (ikv_aligning[i] == 0 || ikv_aligned[i] == 0 || ikv_align_lamp[i] != 0) return false;
    }
    return true;
}
constexpr std::array<Lamp, 2> table_TabloVolmar_NV_1 = {{
    {0, 0, std_cover, any_gyro_aligning},
    {0, 60, std_cover, all_gyros_aligned},
}};

bool course_mode_lamp(int side) { return hsi_source[side] == 1 || hsi_source[side] == 2 || nv_aerodrome_zone != 0; }
constexpr std::array<Lamp, 1> table_TabloVolmar_MK_L = {{{0, 0, std_cover, [] { return course_mode_lamp(1); }}}};
constexpr std::array<Lamp, 1> table_TabloVolmar_MK_P = {{{0, 0, std_cover, [] { return course_mode_lamp(2); }}}};

// Situation indicators: the source lamps (3, 1, 2) and the heading-hold lamp of each side.
template <int Side>
bool pnp_source(int source) { return pnp_power[Side] != 0 && hsi_source[Side] == source; }
template <int Side>
constexpr std::array<Lamp, 4> pnp_table = {{
    {30, 19, 0, [] { return pnp_source<Side>(3); }},
    {105, 19, 0, [] { return pnp_source<Side>(1); }},
    {282, 19, 0, [] { return pnp_source<Side>(2); }},
    {189, 25, 0, [] { return pnp_power[Side] != 0 && ap_lat_mode == 2 && (Side == 1 ? bank_main : bank_backup) != 0; }},
}};
constexpr auto table_TabloVolmar_PNP = pnp_table<1>;
constexpr auto table_TabloVolmar_PNP_P = pnp_table<2>;

constexpr std::array<Lamp, 1> table_Tablo_pt125 = {{{0, 0, 0, [] { return pt125_lamp != 0; }}}};
constexpr std::array<Lamp, 1> table_Tablo_pt125_off = {{{0, 0, 0, [] { return pt125_off_lamp != 0; }}}};
constexpr std::array<Lamp, 1> table_Tablo_bkk = {{{0, 0, 0, [] { return bkk_lamp != 0; }}}};
constexpr std::array<Lamp, 1> table_Tablo_bsg = {{{0, 0, 0, [] { return bsg_lamp != 0; }}}};

constexpr std::array<Lamp, 1> table_Trimm_RV_Lamp = {{{0, 0, 0, [] {
    return trim_lamp_power() && elev_trim_units > -elev_trim_neutral && elev_trim_units < elev_trim_neutral;
}}}};
constexpr std::array<Lamp, 1> table_Trimm_Elerons_Lamp = {{{0, 0, 0, [] {
    return trim_lamp_power() && sens_aileron_trim > -trim_neutral_percent && sens_aileron_trim < trim_neutral_percent;
}}}};
constexpr std::array<Lamp, 1> table_Trimm_RP_Lamp = {{{0, 0, 0, [] {
    return trim_lamp_power() && sens_rudder_trim > -trim_neutral_percent && sens_rudder_trim < trim_neutral_percent;
}}}};

constexpr std::array<Lamp, 3> table_BrakeLamp = {{
    {0, 0, 0, [] { return brake_pressure_l > brake_pressure_lamp; }},
    {94, 0, 0, [] { return brake_pressure_p > brake_pressure_lamp; }},
    {48, 30, 0, [] { return brake_pressure_l > brake_pressure_lamp || brake_pressure_p > brake_pressure_lamp; }},
}};

constexpr std::array<Lamp, 3> table_OMI = {{
    {0, 0, 0, [] { return marker_flags[0] != 0; }},
    {0, 40, 0, [] { return marker_flags[1] != 0; }},
    {0, 80, 0, [] { return marker_flags[2] != 0; }},
}};

// --- Element trees -----------------------------------------------------------------------------

enum class LampForm { panel, single };

template <size_t N>
struct LampTree {
    std::array<GaugeElement, N> lamps{};
    std::array<const GaugeElement*, N + 2> children{};
    GaugeElement lit{};
    GaugeElement root{};

    constexpr LampTree(LampForm form, int32_t panel_number, const std::array<Lamp, N>& table, int32_t* flags) {
        size_t k = 0;
        if (form == LampForm::panel) {
            lit = static_image(bitmap::tablo_lit + panel_number, 0, 0, nullptr, image_lit);
            children[k++] = &lit;
        }
        for (size_t i = 0; i < N; ++i) {
            lamps[i] = form == LampForm::panel
                           ? icon(table[i].cover, table[i].x, table[i].y, lamp_cover, &flags[i], 1)
                           : icon(bitmap::single_lamp_lit + panel_number, table[i].x, table[i].y, lamp_icon, &flags[i], 1,
                                  image_lit);
            children[k++] = &lamps[i];
        }
        children[k] = nullptr;
        const int32_t background =
            form == LampForm::panel ? bitmap::tablo_background + panel_number : bitmap::single_lamp_background + panel_number;
        root = static_image(background, 0, 0, children.data());
    }
};

enum class LampTest { followed, ignored };

template <size_t N>
void update_lamps(const std::array<Lamp, N>& table, int32_t* flags, LampTest test) {
    const bool testing = test == LampTest::followed && lamp_test != 0;
    for (size_t i = 0; i < N; ++i) {
        flags[i] = (testing || (table[i].lit != nullptr && table[i].lit())) ? 1 : 0;
    }
}

}  // namespace

// X(gauge, form, lamp test, number of its bitmaps, width_mm)
#define VOLMAR_LAMP_PANELS(X)                                                  \
    X(TabloVolmar_Centr, panel, followed, 0, 342)                              \
    X(TabloVolmar_1, panel, followed, 1, 350)                                  \
    X(TabloVolmar_2, panel, followed, 2, 240)                                  \
    X(TabloVolmar_3, panel, followed, 3, 35)                                   \
    X(TabloVolmar_RV, panel, followed, 4, 105)                                 \
    X(TabloVolmar_SPOYL, panel, followed, 5, 105)                              \
    X(TabloVolmar_engine, panel, followed, 6, 35)                              \
    X(TabloVolmar_NoseWheel, panel, followed, 7, 35)                           \
    X(TabloVolmar_ower, panel, followed, 8, 70)                                \
    X(TabloVolmar_NV, panel, followed, 9, 105)                                 \
    X(TabloVolmar_NV_1, panel, followed, 10, 35)                               \
    X(TabloVolmar_MK_L, panel, followed, 11, 30)                               \
    X(TabloVolmar_MK_P, panel, followed, 12, 30)                               \
    X(TabloVolmar_PNP, single, followed, 0, 129)                               \
    X(TabloVolmar_PNP_P, single, followed, 1, 129)                             \
    X(Tablo_pt125, single, ignored, 2, 50)                                     \
    X(Tablo_pt125_off, single, ignored, 3, 50)                                 \
    X(Tablo_bkk, single, ignored, 4, 50)                                       \
    X(Tablo_bsg, single, ignored, 5, 50)                                       \
    X(Trimm_RV_Lamp, single, ignored, 6, 30)                                   \
    X(Trimm_Elerons_Lamp, single, ignored, 7, 30)                              \
    X(Trimm_RP_Lamp, single, ignored, 8, 30)                                   \
    X(BrakeLamp, single, followed, 9, 100)                                     \
    X(OMI, single, followed, 10, 30)

#define VOLMAR_LAMP_FLAGS(name, ...) int32_t lamps_##name[std::size(table_##name)] = {};
VOLMAR_LAMP_PANELS(VOLMAR_LAMP_FLAGS)
#undef VOLMAR_LAMP_FLAGS

int32_t& nv_fail_lamp = lamps_TabloVolmar_NV[3];
int32_t& gyro_aligning_lamp = lamps_TabloVolmar_NV_1[0];
int32_t& gyro_aligned_lamp = lamps_TabloVolmar_NV_1[1];

namespace {

#define VOLMAR_LAMP_TREE(name, form, test, number, width) \
    constexpr LampTree<std::size(table_##name)> tree_##name{LampForm::form, number, table_##name, lamps_##name};
VOLMAR_LAMP_PANELS(VOLMAR_LAMP_TREE)
#undef VOLMAR_LAMP_TREE

// Per-frame callbacks of the panels that compute their own lamps.
#define VOLMAR_LAMP_CALLBACK(name, form, test, number, width)                 \
    [[maybe_unused]] void HOSTAPI callback_##name(GaugeHeader*, int32_t service_code, uintptr_t) { \
        if (service_code == GAUGE_SERVICE_PRE_UPDATE) {                     \
            update_lamps(table_##name, lamps_##name, LampTest::test);       \
        }                                                                   \
    }
VOLMAR_LAMP_PANELS(VOLMAR_LAMP_CALLBACK)
#undef VOLMAR_LAMP_CALLBACK

// TabloVolmar_2 also lets the lamp test's countdown run at the next tick.
void HOSTAPI callback_TabloVolmar_2_with_test(GaugeHeader* gauge, int32_t service_code, uintptr_t extra) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        lamp_test_frame();
    }
    callback_TabloVolmar_2(gauge, service_code, extra);
}

// --- Mouse lists ---------------------------------------------------------------------------------

constexpr MouseArea plain_mouse[] = {begin_group(), end_group(), end_list()};

int32_t HOSTAPI lamp_test_click(const PixelPoint*, uint32_t) {
    lamp_test_press();
    return 1;
}

int32_t HOSTAPI trim_reset_click(const PixelPoint*, uint32_t) {
    elev_trim_units = 0;
    return 1;
}

constexpr MouseArea mouse_TabloVolmar_Centr[] = {
    begin_group(), hand(0, 0, 100, 120, left, window_click<event_window_toggle, window_warnings>), end_group(),
    end_list()};
constexpr MouseArea mouse_TabloVolmar_1[] = {
    begin_group(), hand(0, 0, 800, 100, left, window_click<event_window_toggle, window_panel_select>),
    hand(900, 0, 60, 100, left, window_click<event_window_toggle, window_warnings>), end_group(), end_list()};
constexpr MouseArea mouse_TabloVolmar_2[] = {begin_group(), hand(0, 60, 100, 60, left_repeat, lamp_test_click),
                                             end_group(), end_list()};
constexpr MouseArea mouse_Trimm_RV_Lamp[] = {begin_group(), hand(18, 16, 75, 75, left, trim_reset_click), end_group(),
                                             end_list()};

#define VOLMAR_PLAIN_MOUSE(name) constexpr const MouseArea* mouse_##name = plain_mouse;
VOLMAR_PLAIN_MOUSE(TabloVolmar_3)
VOLMAR_PLAIN_MOUSE(TabloVolmar_RV)
VOLMAR_PLAIN_MOUSE(TabloVolmar_SPOYL)
VOLMAR_PLAIN_MOUSE(TabloVolmar_engine)
VOLMAR_PLAIN_MOUSE(TabloVolmar_NoseWheel)
VOLMAR_PLAIN_MOUSE(TabloVolmar_ower)
VOLMAR_PLAIN_MOUSE(TabloVolmar_NV)
VOLMAR_PLAIN_MOUSE(TabloVolmar_NV_1)
VOLMAR_PLAIN_MOUSE(TabloVolmar_MK_L)
VOLMAR_PLAIN_MOUSE(TabloVolmar_MK_P)
VOLMAR_PLAIN_MOUSE(TabloVolmar_PNP)    // the source selection areas belong to the VOR/ILS receivers
VOLMAR_PLAIN_MOUSE(TabloVolmar_PNP_P)
VOLMAR_PLAIN_MOUSE(Tablo_pt125)
VOLMAR_PLAIN_MOUSE(Tablo_pt125_off)
VOLMAR_PLAIN_MOUSE(Tablo_bkk)
VOLMAR_PLAIN_MOUSE(Tablo_bsg)
VOLMAR_PLAIN_MOUSE(Trimm_Elerons_Lamp)
VOLMAR_PLAIN_MOUSE(Trimm_RP_Lamp)
VOLMAR_PLAIN_MOUSE(BrakeLamp)
VOLMAR_PLAIN_MOUSE(OMI)
#undef VOLMAR_PLAIN_MOUSE

// The central panel's lamps are computed by the annunciator services, not by its callback.
constexpr GaugeCallback panel_callback_TabloVolmar_Centr = nullptr;
constexpr GaugeCallback panel_callback_TabloVolmar_2 = callback_TabloVolmar_2_with_test;
#define VOLMAR_OWN_CALLBACK(name) constexpr GaugeCallback panel_callback_##name = callback_##name;
VOLMAR_OWN_CALLBACK(TabloVolmar_1)
VOLMAR_OWN_CALLBACK(TabloVolmar_3)
VOLMAR_OWN_CALLBACK(TabloVolmar_RV)
VOLMAR_OWN_CALLBACK(TabloVolmar_SPOYL)
VOLMAR_OWN_CALLBACK(TabloVolmar_engine)
VOLMAR_OWN_CALLBACK(TabloVolmar_NoseWheel)
VOLMAR_OWN_CALLBACK(TabloVolmar_ower)
VOLMAR_OWN_CALLBACK(TabloVolmar_NV)
VOLMAR_OWN_CALLBACK(TabloVolmar_NV_1)
VOLMAR_OWN_CALLBACK(TabloVolmar_MK_L)
VOLMAR_OWN_CALLBACK(TabloVolmar_MK_P)
VOLMAR_OWN_CALLBACK(TabloVolmar_PNP)
VOLMAR_OWN_CALLBACK(TabloVolmar_PNP_P)
VOLMAR_OWN_CALLBACK(Tablo_pt125)
VOLMAR_OWN_CALLBACK(Tablo_pt125_off)
VOLMAR_OWN_CALLBACK(Tablo_bkk)
VOLMAR_OWN_CALLBACK(Tablo_bsg)
VOLMAR_OWN_CALLBACK(Trimm_RV_Lamp)
VOLMAR_OWN_CALLBACK(Trimm_Elerons_Lamp)
VOLMAR_OWN_CALLBACK(Trimm_RP_Lamp)
VOLMAR_OWN_CALLBACK(BrakeLamp)
VOLMAR_OWN_CALLBACK(OMI)
#undef VOLMAR_OWN_CALLBACK

}  // namespace

void tablo_centr_update() { update_lamps(table_TabloVolmar_Centr, lamps_TabloVolmar_Centr, LampTest::followed); }

int32_t* annunciator_lamp(const char* gauge_name, int32_t x, int32_t y) {
#define VOLMAR_FIND_LAMP(name, ...)                                                         \
    if (std::strcmp(gauge_name, #name) == 0) {                                              \
        for (size_t i = 0; i < table_##name.size(); ++i) {                                  \
            if (table_##name[i].x == x && table_##name[i].y == y) return &lamps_##name[i];  \
        }                                                                                   \
        return nullptr;                                                                     \
    }
    VOLMAR_LAMP_PANELS(VOLMAR_FIND_LAMP)
#undef VOLMAR_FIND_LAMP
    return nullptr;
}

#define VOLMAR_LAMP_HEADER(name, form, test, number, width)                                                \
    GaugeHeader gauge_header_##name = make_gauge_header(#name, &tree_##name.root, width, mouse_##name, \
                                                        panel_callback_##name);
VOLMAR_LAMP_PANELS(VOLMAR_LAMP_HEADER)
#undef VOLMAR_LAMP_HEADER
