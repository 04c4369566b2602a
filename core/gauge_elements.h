// Building blocks of the gauge tables: element and mouse-area records made by small constexpr
// functions, so that each family's table reads as a list of positions, pictures and actions.
// The records are constant data; the host reads them and calls their callbacks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host_abi.h"

namespace gauge {

// Image flags: transparency and erase on every element; the lit layers add the bright flag.
inline constexpr int32_t image_normal = GAUGE_IMAGE_TRANSPARENT | GAUGE_IMAGE_ERASE;  // 3
inline constexpr int32_t image_lit = image_normal | GAUGE_IMAGE_BRIGHT;              // 7

// Pictures of a switch bitmap strip.
inline constexpr int32_t picture_off = 0;
inline constexpr int32_t picture_middle = 1;
inline constexpr int32_t picture_on = 2;
inline constexpr int32_t switch_pictures = 3;
// An icon value that hides the icon.
inline constexpr double hidden = -1.0;

using Children = const GaugeElement* const*;

constexpr GaugeElement element(int32_t kind, int32_t bitmap, int32_t x, int32_t y, int32_t flags, Children children) {
    GaugeElement e{};
    e.kind = kind;
    e.bitmap_id = bitmap;
    e.x = x;
    e.y = y;
    e.image_flags = flags;
    e.children = children;
    return e;
}

constexpr GaugeElement with_value(GaugeElement e, GaugeValueFn fn, const void* data = nullptr) {
    e.values[e.value_count] = GaugeValueSource{0, fn};
    ++e.value_count;
    e.data = data;
    return e;
}

constexpr GaugeElement with_token(GaugeElement e, int32_t token) {
    e.values[e.value_count] = GaugeValueSource{token, nullptr};
    ++e.value_count;
    return e;
}

// A background or a lit layer: no value.
constexpr GaugeElement static_image(int32_t bitmap, int32_t x, int32_t y, Children children = nullptr,
                                    int32_t flags = image_normal) {
    return element(GAUGE_ELEMENT_STATIC, bitmap, x, y, flags, children);
}

// An icon of `pictures` pictures selected by fn(element); a negative value hides it.
constexpr GaugeElement icon(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn, const void* data,
                            int32_t pictures = switch_pictures, int32_t flags = image_normal,
                            Children children = nullptr) {
    GaugeElement e = with_value(element(GAUGE_ELEMENT_ICON, bitmap, x, y, flags, children), fn, data);
    e.picture_count = pictures;
    return e;
}

// A needle turned by fn(element) degrees about its pivot at x, y.
constexpr GaugeElement needle(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn, const void* data = nullptr) {
    return with_value(element(GAUGE_ELEMENT_NEEDLE, bitmap, x, y, image_normal, nullptr), fn, data);
}

// A slider shifted by fx (x offset in pixels) and fy (y offset in pixels).
constexpr GaugeElement slider(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fx, GaugeValueFn fy) {
    GaugeElement e = element(GAUGE_ELEMENT_SLIDER, bitmap, x, y, image_normal, nullptr);
    e = with_value(e, fx);
    return with_value(e, fy);
}

// A moving image behind its window (a drum, a flag, a wheel), moved by fx and fy (pixels).
constexpr GaugeElement moving(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fx, GaugeValueFn fy) {
    GaugeElement e = element(GAUGE_ELEMENT_MOVING, bitmap, x, y, image_normal, nullptr);
    e = with_value(e, fx);
    return with_value(e, fy);
}

// A counter drum: a moving image behind its window, moved by fn, the digit shown plus the part
// of its roll to the next one.
constexpr GaugeElement drum_image(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn) {
    return with_value(element(GAUGE_ELEMENT_MOVING, bitmap, x, y, image_normal, nullptr), fn);
}

// A sprite moved by fx, fy (pixels) and turned by fangle (degrees).
constexpr GaugeElement sprite(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fx, GaugeValueFn fy, GaugeValueFn fangle) {
    GaugeElement e = element(GAUGE_ELEMENT_SPRITE, bitmap, x, y, image_normal, nullptr);
    e = with_value(e, fx);
    e = with_value(e, fy);
    return with_value(e, fangle);
}

// A string element: text() draws the value that value() also returns (the host may show either).
constexpr GaugeElement string(int32_t x, int32_t y, GaugeValueFn value, GaugeTextFn text, const void* data = nullptr) {
    GaugeElement e = with_value(element(GAUGE_ELEMENT_STRING, 0, x, y, image_normal, nullptr), value, data);
    e.text = text;
    return e;
}

// ---------------------------------------------------------------------------------------------
// Mouse lists

inline constexpr uint32_t left = MOUSE_LEFTSINGLE;                                        // 0x20000000
inline constexpr uint32_t left_repeat = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;             // 0x20200000
inline constexpr uint32_t left_right = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE;              // 0xA0000000
inline constexpr uint32_t left_right_repeat = left_right | MOUSE_DOWN_REPEAT;             // 0xA0200000
inline constexpr uint32_t left_right_repeat_wheel = left_right_repeat | MOUSE_WHEEL_FLIP;  // 0xA0210000
inline constexpr uint32_t left_wheel = MOUSE_LEFTSINGLE | MOUSE_WHEEL_UP | MOUSE_WHEEL_DOWN;  // 0x20006000
inline constexpr uint32_t left_right_release = left_right | MOUSE_LEFTRELEASE;            // 0xA0020000
inline constexpr uint32_t drag = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_MOVE | MOUSE_LEFTRELEASE;  // 0x20C20000
inline constexpr uint32_t left_repeat_leave = left_repeat | MOUSE_LEAVE;                  // 0x20200800

constexpr MouseArea area(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                         int32_t event, MouseHandler handler) {
    MouseArea a{};
    a.kind = kind;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.cursor = cursor;
    a.help_id = 0;
    a.mouse_flags = flags;
    a.event_id = event;
    a.handler.click = handler;
    a.data = nullptr;
    return a;
}

// A group; the all-zero box covers the whole gauge.
constexpr MouseArea begin_group(int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0) {
    return area(MOUSE_AREA_BEGIN_GROUP, x, y, w, h, MOUSE_CURSOR_NONE, 0, 0, nullptr);
}
constexpr MouseArea end_group() { return area(MOUSE_AREA_END_GROUP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, 0, nullptr); }
constexpr MouseArea end_list() { return area(MOUSE_AREA_END, 0, 0, 0, 0, 0, 0, 0, nullptr); }

// A click area whose handler the host calls.
constexpr MouseArea click(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags, MouseHandler handler) {
    return area(MOUSE_AREA_CLICK, x, y, w, h, cursor, flags, 0, handler);
}
constexpr MouseArea hand(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, MouseHandler handler) {
    return click(x, y, w, h, MOUSE_CURSOR_HAND, flags, handler);
}
// A click area without handler: the host sends `event` itself.
constexpr MouseArea host_event(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, int32_t event) {
    return area(MOUSE_AREA_CLICK, x, y, w, h, MOUSE_CURSOR_HAND, flags, event, nullptr);
}
// The tooltip of the enclosing group: format text with %1!fmt! and %2!fmt! inserts.
constexpr MouseArea tooltip(const char* format, int32_t argument_count = 0, const TooltipArgFn* arguments = nullptr) {
    MouseArea a = area(MOUSE_AREA_TOOLTIP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, argument_count, nullptr);
    a.handler.format = format;
    a.data = arguments;
    return a;
}

// ---------------------------------------------------------------------------------------------
// Value callbacks shared by the families

// The int32_t the element's data points at, or 0.
inline int32_t datum(const GaugeElement* e) {
    return e != nullptr && e->data != nullptr ? *static_cast<const int32_t*>(e->data) : 0;
}
inline double datum_double(const GaugeElement* e) {
    return e != nullptr && e->data != nullptr ? *static_cast<const double*>(e->data) : 0.0;
}

// Switch picture of a two-position state: 2 on, 0 off.
double HOSTAPI picture_on_off(const GaugeElement* e);
// Reversed: 0 on, 2 off.
double HOSTAPI picture_off_on(const GaugeElement* e);
// The state itself as the picture (selectors, covers).
double HOSTAPI picture_value(const GaugeElement* e);
// Lamp cover of the panel form: hidden while the lamp flag is 1, shown while it is 0.
double HOSTAPI lamp_cover(const GaugeElement* e);
// Lamp icon of the single-lamp form: shown (0) while the flag is 1, hidden while it is 0.
double HOSTAPI lamp_icon(const GaugeElement* e);

// A key event from a handler or a gauge callback (nothing before start and after stop).
void send_event(uint32_t event_id, double value);

// Mouse-flag tests of the handlers: a left click, a right click (the sign bit), the left
// release, and a pure drag (the whole word).
inline bool is_left_click(uint32_t flags) { return (flags & MOUSE_LEFTSINGLE) != 0; }
inline bool is_right_click(uint32_t flags) { return (flags & MOUSE_RIGHTSINGLE) != 0; }
inline bool is_left_release(uint32_t flags) { return (flags & MOUSE_LEFTRELEASE) != 0; }
inline bool is_drag(uint32_t flags) { return flags == MOUSE_LEFTDRAG; }

// ---------------------------------------------------------------------------------------------
// Mouse-list facts, for the count checks

struct MouseListCounts {
    int click_areas = 0;
    int tooltips = 0;
    int hand = 0;
    int up_arrow = 0;
    int down_arrow = 0;
    bool well_formed = false;  // begins with a group, groups balanced, ends with end-group then end
};
MouseListCounts count_mouse_list(const MouseArea* list);

}  // namespace gauge
