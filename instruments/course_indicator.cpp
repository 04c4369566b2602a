/*
 * Sets a compass card from a heading and picks the bearing of two needles from VOR or ADF
 * receivers, with one update routine serving both indicators. The captain's is updated and then
 * published by the tick routine; the co-pilot's is updated from its gauge callback. The switches
 * tie the parts together: the mouse areas flip them, the next update uses them to choose a source,
 * the drawing callbacks show their position, and the saved-state slots hold them. The callbacks
 * are templates over the indicator, which gives each gauge its own set.
 */
#include "instruments/course_indicator.h"

#include <cmath>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/system_gauges.h"
#include "instruments/drum_counter.h"
#include "instruments/instrument_elements.h"
#include "radio_nav/adf_receivers.h"
#include "references/gyro_units.h"

CourseIndicator iku;
CourseIndicator iku_2p;

namespace {

struct IkuIds {
    int32_t card = named_var_none, left = named_var_none, right = named_var_none;
    int32_t needle_2 = named_var_none, needle_1 = named_var_none;
};
// Filled by iku_start; until then the ids are named_var_none and publishing skips them.
IkuIds ids;

// Receiver n's bearing for a needle in its switch position, or the needle as it was.
double needle_source(double needle, int32_t vor_position, int n, int32_t rmi_power, int32_t adf_power) {
    // A receiver tuned to a localizer is refused because a localizer gives no bearing to a
    // station. When a condition fails, the needle keeps the value passed in.
    if (rmi_power != 0 && vor_position == 1 && vor_valid[n] != 0 && loc_tuned[n] == 0 && std::isfinite(vor_needle[n])) {
        needle = vor_needle[n];
    }
    // The product is 1 only when power and the receiver's on state are both 1; the RMI power plays
    // no part here.
    if (vor_position == 0 && adf_power * adf_on[n] == 1 && std::isfinite(adf_needle[n])) needle = adf_needle[n];
    return sensor_wrap_radial(needle);
}

}  // namespace

void course_indicator_update(CourseIndicator& k, double mag_heading, int32_t rmi_power) {
    // The card follows the heading whatever the RMI power is; that power only gates the VOR
    // bearings.
    k.card = mag_heading;
    k.needle_1 = needle_source(k.needle_1, k.switch_1, 1, rmi_power, adf1_power);
    k.needle_2 = needle_source(k.needle_2, k.switch_2, 2, rmi_power, adf2_power);
}

void iku_start() {
    ids.card = named_var_ensure("iku_kurs");
    ids.left = named_var_ensure("iku_left_key");
    ids.right = named_var_ensure("iku_right_key");
    ids.needle_2 = named_var_ensure("iku_str_2_pos");
    ids.needle_1 = named_var_ensure("iku_str_1_pos");
}

void iku_update() {
    // The update runs before the publishing so that the variables carry this tick's values.
    course_indicator_update(iku, mag_heading1, rmi1_power);
    publish(ids.card, iku.card);
    publish(ids.left, iku.switch_1);
    publish(ids.right, iku.switch_2);
    publish(ids.needle_2, iku.needle_2);
    publish(ids.needle_1, iku.needle_1);
}

// The gauges (the same layout, each with its own indicator): the card, the switch pointers and
// labels, the two needles (needle 1 drawn last); the two switch areas.
namespace {
using namespace gauge;

constexpr double needle_zero_deg = -90;
constexpr double switch_1_vor_deg = 45, switch_2_vor_deg = 135;  // the ADF position mirrors them
constexpr int32_t label_1_vor = 2, label_1_adf = 0, label_2_vor = 3, label_2_adf = 1;
constexpr int32_t label_pictures = 4;

double HOSTAPI zero(const GaugeElement*) { return 0; }
// The minus sign turns the card against the heading: 135 gives -135°.
template <CourseIndicator& K>
double HOSTAPI card_angle(const GaugeElement*) { return -K.card; }
template <CourseIndicator& K>
double HOSTAPI switch_1_pointer(const GaugeElement*) { return K.switch_1 == 1 ? switch_1_vor_deg : -switch_1_vor_deg; }
template <CourseIndicator& K>
double HOSTAPI switch_2_pointer(const GaugeElement*) { return K.switch_2 == 1 ? switch_2_vor_deg : -switch_2_vor_deg; }
// The four label pictures are shared by both labels: this one uses 0 for ADF and 2 for VOR, the
// other 1 and 3.
template <CourseIndicator& K>
double HOSTAPI switch_1_label(const GaugeElement*) { return K.switch_1 == 1 ? label_1_vor : label_1_adf; }
template <CourseIndicator& K>
double HOSTAPI switch_2_label(const GaugeElement*) { return K.switch_2 == 1 ? label_2_vor : label_2_adf; }
// The offset brings the bearing to the bitmap's own zero: a bearing of 30 is drawn at -60°.
template <CourseIndicator& K>
double HOSTAPI needle_1_angle(const GaugeElement*) { return K.needle_1 + needle_zero_deg; }
template <CourseIndicator& K>
double HOSTAPI needle_2_angle(const GaugeElement*) { return K.needle_2 + needle_zero_deg; }

// The elements are members, and the child list and the root hold pointers to them, so a tree is
// tied to its own address.
template <CourseIndicator& K>
struct IkuTree {
    GaugeElement face = static_image(instrument_bitmap::iku_face, 0, 0);
    GaugeElement card = sprite(instrument_bitmap::iku_card, 0, 0, zero, zero, card_angle<K>);
    GaugeElement pointer_1 = needle(instrument_bitmap::iku_switch_pointer, 53, 284, switch_1_pointer<K>);
    GaugeElement pointer_2 = needle(instrument_bitmap::iku_switch_pointer, 253, 284, switch_2_pointer<K>);
    GaugeElement label_1 = icon(instrument_bitmap::iku_switch_label, 95, 314, switch_1_label<K>, nullptr, label_pictures);
    GaugeElement label_2 = icon(instrument_bitmap::iku_switch_label, 165, 314, switch_2_label<K>, nullptr, label_pictures);
    GaugeElement needle_2 = needle(instrument_bitmap::iku_needle_2, 154, 154, needle_2_angle<K>);
    GaugeElement needle_1 = needle(instrument_bitmap::iku_needle_1, 154, 154, needle_1_angle<K>);
    // The order is the drawing order, and nullptr ends the list: eight elements and the end mark
    // fill the nine places.
    const GaugeElement* children[9] = {&face, &card, &pointer_1, &pointer_2, &label_1, &label_2, &needle_2, &needle_1, nullptr};
    GaugeElement root = static_image(instrument_bitmap::iku_background, 0, 0, children);
    constexpr IkuTree() = default;
    // A copy would still point at the elements of the tree it was copied from.
    IkuTree(const IkuTree&) = delete;
};

// Namespace scope gives the trees static storage, which their constexpr pointers to themselves
// require.
constexpr IkuTree<iku> iku_tree{};
constexpr IkuTree<iku_2p> iku_2p_tree{};

template <int32_t CourseIndicator::*Switch, CourseIndicator& K>
int32_t HOSTAPI toggle(const PixelPoint*, uint32_t) {
    // Any value other than 0 becomes 0, so a click always leaves 0 or 1. The pointer and label
    // follow at the next draw, the needle only after the next update.
    K.*Switch = K.*Switch != 0 ? 0 : 1;
    return 1;
}

template <CourseIndicator& K>
constexpr MouseArea switch_areas[] = {
    hand(15, 260, 70, 45, left, toggle<&CourseIndicator::switch_1, K>),
    hand(220, 260, 70, 45, left, toggle<&CourseIndicator::switch_2, K>),
};
constexpr auto iku_mouse = mouse_list(switch_areas<iku>);
constexpr auto iku_2p_mouse = mouse_list(switch_areas<iku_2p>);

void HOSTAPI iku_2p_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    // Other service codes are ignored, so the update does not run again for them.
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) course_indicator_update(iku_2p, mag_heading2, rmi2_power);
}

// Only the switches are kept; a needle whose source is unusable after a load stays where it
// already was.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(164, iku.switch_1, apply_load, "iku_switch_1"),
    sti_slot(168, iku.switch_2, apply_load, "iku_switch_2"),
    sti_slot(172, iku_2p.switch_1, apply_load, "iku_2p_switch_1"),
    sti_slot(176, iku_2p.switch_2, apply_load, "iku_2p_switch_2"),
};

}  // namespace

GaugeHeader gauge_header_IKU = make_gauge_header("IKU", &iku_tree.root, 100, iku_mouse.data(), nullptr);
GaugeHeader gauge_header_IKU_2P = make_gauge_header("IKU_2P", &iku_2p_tree.root, 100, iku_2p_mouse.data(), iku_2p_callback);

const StateSlotTable course_indicator_state_slots{"instruments", state_slot_rows};
