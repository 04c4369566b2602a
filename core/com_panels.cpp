/*
 * Drives two radio panels with the same code; the panel number, 0 or 1, indexes the state arrays
 * and is the template argument of the click handlers and picture trees. Before an update the
 * callback runs com_frame, which sets the power flag and rewrites the seven picture numbers that
 * the icons point to. A step click writes no digit itself: it sends a host event, and the new
 * frequency shows once a later frame has read the token.
 */
#include "core/com_panels.h"

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "core/system_inputs.h"

int32_t com_powered[com_panel_count] = {};
int32_t com_digits[com_panel_count][com_digit_count] = {{-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1}};
int32_t com_switches[com_panel_count][com_switch_count] = {{1, 1}, {1, 1}};

// Example: 0x1872 gives 1, 1, 8, point, 7, 2, 5, shown as 118.725. The nibbles are not range
// checked, so the input must be true BCD.
void com_split_frequency(int32_t bcd, int32_t digits[com_digit_count]) {
    const int32_t a = bcd & 0xFFFF;
    const int32_t last = a & 0xF;
    digits[0] = 1;
    digits[1] = (a >> 12) & 0xF;
    digits[2] = (a >> 8) & 0xF;
    digits[3] = com_picture_point;
    digits[4] = (a >> 4) & 0xF;
    digits[5] = last;
    // Four BCD digits have no room for the final 5 of a 25 kHz channel, so it is rebuilt from the
    // digit before it: .72 becomes .725 and .97 becomes .975, while .50 and .75 get a 0.
    digits[6] = (last == 2 || last == 7) ? 5 : 0;
}

namespace {

using namespace gauge;

// Host tokens of the active frequencies and the events of the four step areas.
struct ComPanel {
    int32_t token;
    uint32_t steps[4];  // whole MHz down, up; fraction down, up
};
// The second panel's event numbers skip 66439, so they cannot be computed as a base plus the step.
constexpr ComPanel com_panels[com_panel_count] = {
    {23, {65636, 65637, 65638, 65639}},
    {870, {66436, 66437, 66438, 66440}},
};

TokenVar com_tokens[com_panel_count] = {{23, nullptr, 0, 0.0, 0.0}, {870, nullptr, 0, 0.0, 0.0}};

// Either 27 V bus is enough for power. The flag is set here and read by com_step_click, so a click
// acts on the power state of the last frame.
void com_frame(int panel) {
    com_powered[panel] = (bus27_main != 0 || bus27_backup != 0) ? 1 : 0;
    if (panel_services != nullptr) {
        panel_services->token_var_read(com_tokens[panel]);
    }
    if (com_powered[panel] != 0) {
        com_split_frequency(token_raw(com_tokens[panel]), com_digits[panel]);
    } else {
        // All seven icons are hidden, including the constant leading 1 and the point; the next
        // powered frame writes all seven again.
        for (int32_t& d : com_digits[panel]) {
            d = static_cast<int32_t>(hidden);
        }
    }
}

template <int Panel, int Step>
int32_t HOSTAPI com_step_click(const PixelPoint*, uint32_t) {
    if (com_powered[Panel] != 0) {
        send_event(com_panels[Panel].steps[Step], 0);
    }
    return 1;
}

// Needs no power, unlike the step areas, and changes nothing but the switch's own state.
template <int Panel, int Switch>
int32_t HOSTAPI com_switch_click(const PixelPoint*, uint32_t) {
    int32_t& s = com_switches[Panel][Switch];
    s = s != 0 ? 0 : 1;
    return 1;
}

// Digit icons, x of each of the seven (the point shares the place of the third digit).
constexpr int32_t digit_x[com_digit_count] = {40, 70, 100, 100, 160, 190, 220};
constexpr int32_t digit_y = 40;
// The strip's pictures run from 0 to 11, so com_picture_point is the last one.
constexpr int32_t digit_pictures = 12;

// The root and the child list hold pointers into this same object, so it must stay where it was
// built: a copy would still point into the original.
template <int Panel>
struct ComTree {
    GaugeElement digits[com_digit_count]{};
    GaugeElement switches[com_switch_count]{};
    const GaugeElement* children[com_digit_count + com_switch_count + 1]{};
    GaugeElement root{};
    constexpr ComTree() {
        int k = 0;
        for (int i = 0; i < com_digit_count; ++i) {
            digits[i] = icon(bitmap::com_digits, digit_x[i], digit_y, picture_value, &com_digits[Panel][i], digit_pictures,
                             image_lit);
            children[k++] = &digits[i];
        }
        for (int i = 0; i < com_switch_count; ++i) {
            switches[i] = icon(bitmap::com_switch, i == 0 ? 142 : 192, 80, picture_on_off, &com_switches[Panel][i]);
            children[k++] = &switches[i];
        }
        // The list ends with a null pointer, hence the extra element in its size.
        children[k] = nullptr;
        root = static_image(bitmap::com_panel, 0, 0, children);
    }
};

constexpr ComTree<0> tree_COM_1{};
constexpr ComTree<1> tree_COM_2{};

// The step arguments follow the order of ComPanel::steps, and the two switch areas start at the
// same x and y as their icons in ComTree; move them together.
template <int Panel>
constexpr MouseArea com_mouse[] = {
    begin_group(),
    click(39, 90, 30, 60, MOUSE_CURSOR_DOWNARROW, left_repeat, com_step_click<Panel, 0>),
    click(80, 90, 30, 60, MOUSE_CURSOR_UPARROW, left_repeat, com_step_click<Panel, 1>),
    click(247, 90, 30, 60, MOUSE_CURSOR_DOWNARROW, left_repeat, com_step_click<Panel, 2>),
    click(288, 90, 30, 60, MOUSE_CURSOR_UPARROW, left_repeat, com_step_click<Panel, 3>),
    hand(142, 80, 30, 30, left, com_switch_click<Panel, 0>),
    hand(192, 80, 30, 30, left, com_switch_click<Panel, 1>),
    end_group(),
    end_list()};

}  // namespace

void HOSTAPI com_1_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        com_frame(0);
    }
}
void HOSTAPI com_2_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        com_frame(1);
    }
}

GaugeHeader gauge_header_COM_1 = make_gauge_header("COM_1", &tree_COM_1.root, 150, com_mouse<0>, com_1_callback);
GaugeHeader gauge_header_COM_2 = make_gauge_header("COM_2", &tree_COM_2.root, 150, com_mouse<1>, com_2_callback);
