/*
 * Runs an airspeed dial with a Mach counter and four movable speed indices. usim_start obtains the
 * named variables and must come before usim_update, which takes in index positions written by
 * others, smooths Mach, and publishes everything. Between updates the mouse handlers change the
 * same usim_index, visibility and service state. The drawing elements read that state through
 * pointers, except for index visibility, which the gauge callback copies into image flags before
 * each draw.
 */
#include "instruments/speed_indicator.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "core/system_gauges.h"
#include "instruments/instrument_elements.h"
#include "systems/air_data.h"

double usim_index[usim_index_count] = {230, 260, 290, 550};
// The position last exchanged with each named variable; usim_update compares against it to tell a
// foreign write from its own.
double usim_index_last[usim_index_count] = {230, 260, 290, 550};
int32_t usim_index_visible[usim_index_count] = {1, 1, 1, 1};
int32_t usim_index_half[usim_index_count] = {5, 5, 5, 5};
int32_t usim_service = 0;
double usim_mach = 0;
int32_t usim_mach_flag = 1;
DrumCounter usim_mach_drums;

namespace {

constexpr int mach_drum_count = 3;
constexpr double mach_drum_scale = 100000;
constexpr double mach_step = 0.004, mach_band = 0.006;
constexpr double usim_mach_floor = 0.5;  // the counter's scale begins at 0.5
constexpr double index_step_kmh = 5;
constexpr double index_low_kmh[usim_index_count] = {100, 120, 140, 160};
constexpr double index_high_kmh[usim_index_count] = {590, 610, 610, 650};
constexpr double index_wide_above_kmh = 350;  // indices above it are 10 km/h wide on each side
constexpr int32_t index_half_narrow = 5, index_half_wide = 10;
constexpr double needle_speed_min_kmh = 60, needle_speed_max_kmh = 820;
constexpr double fixed_pointer_kmh = 600;

struct UsimIds {
    int32_t air_data, mach_flag, needle, at_index, service;
    int32_t mach[mach_drum_count];
    int32_t pos[usim_index_count], vis[usim_index_count];
};
UsimIds ids{named_var_none, named_var_none, named_var_none, named_var_none, named_var_none, {}, {}, {}};

// Smallest distance between two neighbouring indices, so that they touch without overlapping: 5 +
// 5 = 10 km/h for two narrow ones, 15 for a narrow and a wide one.
double spacing(int i, int j) { return usim_index_half[i] + usim_index_half[j]; }

// What this routine writes is remembered as read back, so that only another writer's value
// counts as a change (a knob move is not undone by the frame's own value of the frame before).
void write_positions() {
    for (int i = 0; i < usim_index_count; ++i) {
        publish(ids.pos[i], usim_index[i]);
        usim_index_last[i] = usim_index[i];
    }
}

}  // namespace

// Shared with the Mach meter so that both use the same step and band. The caller keeps the shown
// value and passes it back in.
double mach_follow(double shown, double mach) { return follow(shown, mach, mach_step, mach_band); }

// Moves one index within its own limits, then pushes its neighbours in the direction of travel to
// keep their spacing. The limits apply to the turned index; the pushed ones follow from spacing
// alone. An index number outside 0..3 is ignored.
void usim_index_step(int i, double delta) {
    if (i < 0 || i >= usim_index_count) return;
    usim_index[i] = std::clamp(usim_index[i] + delta, index_low_kmh[i], index_high_kmh[i]);
    if (delta > 0) {
        for (int j = i + 1; j < usim_index_count; ++j) {
            // Works outward, so each pushed index can push the next. With indices at 255, 260 and
            // 290 and narrow widths, the second moves to 265 and the third, already 25 away,
            // stays.
            usim_index[j] = std::max(usim_index[j], usim_index[j - 1] + spacing(j - 1, j));
        }
    } else {
        for (int j = i - 1; j >= 0; --j) {
            usim_index[j] = std::min(usim_index[j], usim_index[j + 1] - spacing(j, j + 1));
        }
    }
}

void usim_start() {
    static constexpr const char* mach_names[mach_drum_count] = {"usim_m_ind_cyfr_1", "usim_m_ind_cyfr_2",
                                                                "usim_m_ind_cyfr_3"};
    static constexpr const char* pos_names[usim_index_count] = {"usim_ind_v1_pos", "usim_ind_v2_pos",
                                                                "usim_ind_v3_pos", "usim_ind_v4_pos"};
    static constexpr const char* vis_names[usim_index_count] = {"usim_ind_v1_vis", "usim_ind_v2_vis",
                                                                "usim_ind_v3_vis", "usim_ind_v4_vis"};
    ids.air_data = named_var_ensure("svs_v_got");
    ids.mach_flag = named_var_ensure("usim_m_blenk");
    ids.needle = named_var_ensure("usim_str");
    ids.at_index = named_var_ensure("usim_ind_at");
    ids.service = named_var_ensure("usim_serv_vis");
    ensure_all(mach_names, ids.mach);
    ensure_all(pos_names, ids.pos);
    ensure_all(vis_names, ids.vis);
    // Publishes the starting positions and records them, so the first update does not mistake a
    // leftover value for a move by another gauge.
    write_positions();
}

// A value another gauge wrote into an index's variable moves the index as it is (no limits, no
// push); a value that is not a number is ignored.
void usim_update() {
    if (panel_services != nullptr) {
        for (int i = 0; i < usim_index_count; ++i) {
            if (ids.pos[i] == named_var_none) continue;
            const double v = panel_services->named_var_get(ids.pos[i]);
            // A knob turn changes usim_index but not usim_index_last, so the variable still
            // matches the recorded value and the turn survives until it is published below.
            if (std::isfinite(v) && v != usim_index_last[i]) {
                usim_index_last[i] = v;
                usim_index[i] = v;
            }
        }
    }
    usim_mach_flag = air_data_1_ok == 0 ? 1 : 0;
    // The floor is applied to the stored value, so smoothing on the next tick starts from at least
    // 0.5 and the counter need not climb from 0.
    usim_mach = std::max(mach_follow(usim_mach, mach_air_data), usim_mach_floor);
    drums_set(usim_mach_drums, drum_number(usim_mach, mach_drum_scale));
    if (usim_service != 0) {
        for (int i = 0; i < usim_index_count; ++i) {
            // Widths are recalculated only while usim_service is set and otherwise keep their last
            // values. An index at 550 becomes 10 wide on each side; one at exactly 350 stays at 5.
            usim_index_half[i] = usim_index[i] > index_wide_above_kmh ? index_half_wide : index_half_narrow;
        }
    }
    publish(ids.air_data, air_data_ok);
    publish_drums(ids.mach, usim_mach_drums);
    publish(ids.mach_flag, usim_mach_flag);
    // Limits the published needle value only; speed_index itself is left alone. The drawing
    // callback applies the same limits, so the dial and the variable agree.
    publish(ids.needle, std::clamp(speed_index, needle_speed_min_kmh, needle_speed_max_kmh));
    publish(ids.at_index, std::max(at_speed_set, needle_speed_min_kmh));
    // Has to come after the read loop: publishing earlier would overwrite another gauge's value
    // before it was noticed.
    write_positions();
    publish(ids.service, usim_service);
    for (int i = 0; i < usim_index_count; ++i) publish(ids.vis[i], usim_index_visible[i]);
}

// The gauge.
namespace {
using namespace gauge;
using namespace instrument_elements;

constexpr int32_t pivot_x = 200, pivot_y = 198;
constexpr int32_t mach_drum_x[mach_drum_count] = {201, 176, 151};
constexpr int32_t mach_drum_y = 83;
constexpr double needle_deg_per_kmh = 0.36;  // the dial's scale: one turn per 1000 km/h
constexpr double needle_zero_deg = -90;

// 600 km/h gives 600 × 0.36 − 90 = 126°; the needle's lower limit of 60 gives −68.4°.
double speed_angle(double kmh) { return kmh * needle_deg_per_kmh + needle_zero_deg; }
double HOSTAPI fixed_pointer(const GaugeElement*) { return speed_angle(fixed_pointer_kmh); }
double HOSTAPI airspeed_needle(const GaugeElement*) {
    return speed_angle(std::clamp(speed_index, needle_speed_min_kmh, needle_speed_max_kmh));
}
double HOSTAPI at_needle(const GaugeElement*) { return speed_angle(std::max(at_speed_set, needle_speed_min_kmh)); }
double HOSTAPI index_needle(const GaugeElement* e) { return speed_angle(datum_double(e)); }
double HOSTAPI always_shown(const GaugeElement*) { return 0; }

// The indices are drawn 3, 2, 1, 4.
constexpr int index_draw_order[usim_index_count] = {2, 1, 0, 3};

// Builds the gauge's elements and a child list that points back into the same object, so the tree
// must stay where it is and not be copied.
struct UsimTree {
    GaugeElement overlay{}, mark{}, air_flag{}, mach_flag{}, fixed{}, airspeed{}, at{}, knob_mark{}, service{};
    GaugeElement mach[mach_drum_count]{};
    GaugeElement index[usim_index_count]{};  // by index, 1..4 at 0..3
    // Nine single elements, the drums, the indices and the closing nullptr. A new element needs
    // this size raised; since usim_tree is constinit, writing past the end fails to compile.
    const GaugeElement* children[9 + mach_drum_count + usim_index_count + 1]{};
    GaugeElement root{};
    constexpr UsimTree() {
        int at_ = 0;
        overlay = static_image(instrument_bitmap::usim_face, 0, 0);
        mark = icon(instrument_bitmap::usim_mark, 111, 204, always_shown, nullptr, 1);
        // This flag reads a validity word through lamp_cover, while the Mach flag below reads a
        // failure word through lamp_icon, so their inputs have opposite senses.
        air_flag = icon(instrument_bitmap::usim_flag, 254, 204, lamp_cover, &air_data_ok, 1);
        children[at_++] = &overlay;
        children[at_++] = &mark;
        children[at_++] = &air_flag;
        for (int k = 0; k < mach_drum_count; ++k) {
            mach[k] = drum(instrument_bitmap::mach_drum, mach_drum_x[k], mach_drum_y, &usim_mach_drums.shown[k]);
            children[at_++] = &mach[k];
        }
        mach_flag = icon(instrument_bitmap::usim_flag, 151, 119, lamp_icon, &usim_mach_flag, 1);
        fixed = needle(instrument_bitmap::usim_fixed_pointer, pivot_x, pivot_y, fixed_pointer);
        airspeed = needle(instrument_bitmap::usim_needle, pivot_x, pivot_y, airspeed_needle);
        at = needle(instrument_bitmap::usim_at_index, pivot_x, pivot_y, at_needle);
        children[at_++] = &mach_flag;
        children[at_++] = &fixed;
        children[at_++] = &airspeed;
        children[at_++] = &at;
        for (int i : index_draw_order) {
            // Stored by index number although listed in drawing order, so the callback can address
            // index[i] directly.
            index[i] = needle(instrument_bitmap::usim_index, pivot_x, pivot_y, index_needle, &usim_index[i]);
            children[at_++] = &index[i];
        }
        knob_mark = static_image(instrument_bitmap::usim_knob_mark, 35, 118);
        service = icon(instrument_bitmap::usim_service, 0, 0, lamp_icon, &usim_service, 1);
        children[at_++] = &knob_mark;
        children[at_++] = &service;
        children[at_] = nullptr;
        root = static_image(instrument_bitmap::usim_background, 0, 0, children);
    }
};
// Not constant: the callback sets the hidden flag of the indices.
constinit UsimTree usim_tree{};

template <int I>
int32_t HOSTAPI index_knob(const PixelPoint*, uint32_t flags) {
    // The click is tested first, so an event carrying both a click and wheel flags only toggles
    // visibility. A hidden index can still be turned and still pushes its neighbours.
    if (is_left_click(flags)) {
        usim_index_visible[I] = usim_index_visible[I] != 0 ? 0 : 1;
    } else if ((flags & MOUSE_WHEEL_UP) != 0) {
        usim_index_step(I, index_step_kmh);
    } else if ((flags & MOUSE_WHEEL_DOWN) != 0) {
        usim_index_step(I, -index_step_kmh);
    }
    return 1;
}

int32_t HOSTAPI service_click(const PixelPoint*, uint32_t) {
    // Only flips the state; the index widths and the published variable follow at the next
    // usim_update.
    usim_service = usim_service != 0 ? 0 : 1;
    return 1;
}

constexpr MouseArea usim_areas[] = {
    hand(250, 8, 65, 72, left_wheel, index_knob<0>),
    hand(172, 8, 65, 72, left_wheel, index_knob<1>),
    hand(92, 8, 65, 72, left_wheel, index_knob<2>),
    hand(17, 8, 65, 72, left_wheel, index_knob<3>),
    hand(160, 157, 81, 81, left, service_click),
};
constexpr auto usim_mouse = mouse_list(usim_areas);

// Copies visibility into the hidden bit before drawing and leaves the other image flags as they
// were.
void HOSTAPI usim_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code != GAUGE_SERVICE_PRE_UPDATE) return;
    for (int i = 0; i < usim_index_count; ++i) {
        int32_t& flags = usim_tree.index[i].image_flags;
        flags = usim_index_visible[i] != 0 ? (flags & ~GAUGE_IMAGE_HIDDEN) : (flags | GAUGE_IMAGE_HIDDEN);
    }
}

}  // namespace

GaugeHeader gauge_header_USIM = make_gauge_header("USIM", &usim_tree.root, 110, usim_mouse.data(), usim_callback);
