#include "core/flight_controls.h"

#include <algorithm>
#include <cmath>

#include "core/bitmap_ids.h"
#include "core/breakers.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/system_inputs.h"
#include "core/tooltips.h"

int32_t wheel_trim_switch_picture = gauge::picture_middle;
int32_t trim_switch_picture = gauge::picture_middle;
int32_t trim_switch_countdown = 0;
// The steering handle's position, set by UprStoykRuchk and the joystick, read by the steering.
double nose_handle = 0;

namespace {

using namespace gauge;

// --- Control wheel -------------------------------------------------------------------------------

int32_t HOSTAPI ap_off_click(const PixelPoint*, uint32_t) {
    req_ap_off = 1;
    return 1;
}

constexpr GaugeElement wheel_steering = icon(bitmap::wheel_steering_button, 680, 10, nose_steering_picture, nullptr);
constexpr GaugeElement wheel_trim = icon(bitmap::wheel_trim_switch, 50, 30, picture_value, &wheel_trim_switch_picture);
constexpr const GaugeElement* wheel_children[] = {&wheel_steering, &wheel_trim, nullptr};
constexpr GaugeElement tree_Shturval = static_image(bitmap::wheel, 0, 0, wheel_children);
constexpr MouseArea mouse_Shturval[] = {begin_group(),
                                        tooltip(tooltip_wheel),
                                        hand(682, 12, 35, 120, left, nose_steering_click),
                                        hand(120, 77, 35, 35, left, ap_off_click),
                                        end_group(),
                                        end_list()};

// --- Elevator-trim switch ------------------------------------------------------------------------

constexpr double elev_trim_limit = 2621.44;  // elevator trim units (16 % of 16384)
constexpr int32_t trim_switch_frames = 16;

template <int Direction>
int32_t HOSTAPI trim_click(const PixelPoint*, uint32_t) {
    trim_switch_picture = Direction > 0 ? picture_on : picture_off;
    trim_switch_countdown = trim_switch_frames;
    if (ap_vert_mode <= 0) {
        elev_trim_units = std::clamp(elev_trim_units + Direction * trim_rate, -elev_trim_limit, elev_trim_limit);
    }
    return 1;
}

constexpr GaugeElement tree_TrimmEl_RV = icon(bitmap::trim_switch, 0, 0, picture_value, &trim_switch_picture);
constexpr MouseArea mouse_TrimmEl_RV[] = {
    begin_group(), click(0, 0, 46, 66, MOUSE_CURSOR_DOWNARROW, left_repeat, trim_click<+1>),
    click(0, 70, 46, 66, MOUSE_CURSOR_UPARROW, left_repeat, trim_click<-1>), end_group(), end_list()};

// --- Nose-wheel steering handle ------------------------------------------------------------------

constexpr double nose_handle_limit = 65;
constexpr double nose_fine_range = 11;  // steps of 1 inside, 2 outside
constexpr int32_t handle_design_width = 454;
constexpr double handle_centre = 227;
constexpr double handle_per_pixel = 0.35;

double drag_start_position = handle_centre;
int32_t drag_start_pointer = 0;
GaugeHeader* steering_gauge = nullptr;

template <int Direction>
int32_t HOSTAPI steering_step_click(const PixelPoint*, uint32_t) {
    const double step = std::fabs(nose_handle) < nose_fine_range ? 1 : 2;
    nose_handle = std::clamp(nose_handle + Direction * step, -nose_handle_limit, nose_handle_limit);
    return 1;
}

// The pointer's x scaled to the 454-pixel design width (integer division).
int32_t design_x(int32_t x) {
    const int32_t w = steering_drawn_width_px > 0 ? steering_drawn_width_px : handle_design_width;
    return handle_design_width - (w - x) * handle_design_width / w;
}

int32_t HOSTAPI steering_drag(const PixelPoint* point, uint32_t flags) {
    const int32_t d = design_x(point != nullptr ? point->x : 0);
    if (is_drag(flags)) {
        steering_handle_position =
            std::clamp(drag_start_position + (d - drag_start_pointer), 0.0, static_cast<double>(handle_design_width));
        nose_handle = std::clamp((steering_handle_position - handle_centre) * handle_per_pixel, -nose_handle_limit,
                                 nose_handle_limit);
        return 1;
    }
    drag_start_position = steering_handle_position;
    drag_start_pointer = d;
    if (is_left_release(flags)) {  // the handle springs back to the centre
        nose_handle = 0;
        steering_handle_position = handle_centre;
    }
    return 1;
}

double HOSTAPI zero(const GaugeElement*) { return 0; }
double HOSTAPI handle_angle(const GaugeElement*) { return -nose_handle; }

constexpr GaugeElement steering_handle = sprite(bitmap::steering_handle, 227, 70, zero, zero, handle_angle);
constexpr const GaugeElement* steering_children[] = {&steering_handle, nullptr};
constexpr GaugeElement tree_UprStoykRuchk = static_image(bitmap::steering_panel, 0, 0, steering_children);
constexpr MouseArea mouse_UprStoykRuchk[] = {
    begin_group(),
    click(228, 200, 200, 80, MOUSE_CURSOR_UPARROW, left_right_repeat_wheel, steering_step_click<+1>),
    click(26, 200, 200, 80, MOUSE_CURSOR_DOWNARROW, left_right_repeat_wheel, steering_step_click<-1>),
    hand(0, 0, handle_design_width, 140, drag, steering_drag),
    end_group(),
    end_list()};

// --- Spoiler lever -------------------------------------------------------------------------------

constexpr double spoiler_step = 3;
constexpr double spoiler_pixels_per_percent = 1.95;

void send_spoilers() { send_event(event_spoilers_set, spoiler_lever * spoiler_event_per_percent); }

template <int Direction>
int32_t HOSTAPI spoiler_step_click(const PixelPoint*, uint32_t) {
    spoiler_lever = std::clamp(spoiler_lever + Direction * spoiler_step, 0.0, spoiler_lever_max);
    if (spoiler_lever < spoiler_ground_full_above || sens_on_ground == 0) {
        send_spoilers();
    }
    return 1;
}

enum class Send { always, in_air };
constexpr double detent_percent[] = {0, 26.3, 52.6, 78.9, 100};
constexpr Send detent_send[] = {Send::always, Send::always, Send::always, Send::in_air, Send::in_air};

template <int Detent>
int32_t HOSTAPI spoiler_detent_click(const PixelPoint*, uint32_t) {
    spoiler_lever = detent_percent[Detent];
    if (detent_send[Detent] == Send::always || sens_on_ground == 0) {
        send_spoilers();
    }
    return 1;
}

double HOSTAPI spoiler_slider_x(const GaugeElement*) { return 0; }
double HOSTAPI spoiler_slider_y(const GaugeElement*) { return spoiler_lever * spoiler_pixels_per_percent; }

constexpr GaugeElement spoiler_handle = slider(bitmap::spoiler_lever, 60, 60, spoiler_slider_x, spoiler_slider_y);
constexpr const GaugeElement* spoiler_children[] = {&spoiler_handle, nullptr};
constexpr GaugeElement tree_SpoilersThrottle = static_image(bitmap::spoiler_quadrant, 0, 0, spoiler_children);
constexpr MouseArea mouse_SpoilersThrottle[] = {
    begin_group(),
    click(0, 0, 47, 145, MOUSE_CURSOR_UPARROW, left_right_repeat, spoiler_step_click<-1>),
    click(0, 155, 47, 145, MOUSE_CURSOR_DOWNARROW, left_right_repeat, spoiler_step_click<+1>),
    hand(60, 75, 70, 30, left, spoiler_detent_click<0>),
    hand(60, 121, 70, 30, left, spoiler_detent_click<1>),
    hand(60, 171, 70, 30, left, spoiler_detent_click<2>),
    hand(60, 222, 70, 30, left, spoiler_detent_click<3>),
    hand(60, 264, 70, 30, left, spoiler_detent_click<4>),
    end_group(),
    end_list()};

}  // namespace

double steering_handle_position = handle_centre;
int32_t steering_drawn_width_px = handle_design_width;

void HOSTAPI trim_switch_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE && trim_switch_countdown > 0) {
        if (--trim_switch_countdown == 0) {
            trim_switch_picture = picture_middle;
        }
    }
}

// On initialise the gauge keeps its record; the host draws it at the design width.
void HOSTAPI steering_handle_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_INITIALIZE) {
        steering_gauge = gauge;
    }
}

GaugeHeader gauge_header_Shturval = make_gauge_header("Shturval", &tree_Shturval, 489, mouse_Shturval, nullptr);
GaugeHeader gauge_header_TrimmEl_RV =
    make_gauge_header("TrimmEl_RV", &tree_TrimmEl_RV, 15, mouse_TrimmEl_RV, trim_switch_callback);
GaugeHeader gauge_header_UprStoykRuchk =
    make_gauge_header("UprStoykRuchk", &tree_UprStoykRuchk, 100, mouse_UprStoykRuchk, steering_handle_callback);
GaugeHeader gauge_header_SpoilersThrottle =
    make_gauge_header("SpoilersThrottle", &tree_SpoilersThrottle, 80, mouse_SpoilersThrottle, nullptr);
