#include "core/gauge_elements.h"

#include "core/panel_services.h"

namespace gauge {

double HOSTAPI picture_on_off(const GaugeElement* e) { return datum(e) != 0 ? picture_on : picture_off; }

double HOSTAPI picture_off_on(const GaugeElement* e) { return datum(e) != 0 ? picture_off : picture_on; }

double HOSTAPI picture_value(const GaugeElement* e) { return datum(e); }

double HOSTAPI lamp_cover(const GaugeElement* e) { return datum(e) != 0 ? hidden : 0.0; }

double HOSTAPI lamp_icon(const GaugeElement* e) { return datum(e) != 0 ? 0.0 : hidden; }

void send_event(uint32_t event_id, double value) {
    if (panel_services != nullptr) {
        send_key_event(event_id, value);
    }
}

MouseListCounts count_mouse_list(const MouseArea* list) {
    MouseListCounts c;
    if (list == nullptr || list[0].kind != MOUSE_AREA_BEGIN_GROUP) {
        return c;
    }
    int depth = 0;
    int previous = MOUSE_AREA_END;
    // A list longer than this is not a list the module builds.
    constexpr int longest_list = 1000;
    for (int i = 0; i < longest_list; ++i) {
        const MouseArea& a = list[i];
        switch (a.kind) {
            case MOUSE_AREA_BEGIN_GROUP:
                ++depth;
                break;
            case MOUSE_AREA_END_GROUP:
                if (--depth < 0) {
                    return c;
                }
                break;
            case MOUSE_AREA_CLICK:
                ++c.click_areas;
                c.hand += a.cursor == MOUSE_CURSOR_HAND;
                c.up_arrow += a.cursor == MOUSE_CURSOR_UPARROW;
                c.down_arrow += a.cursor == MOUSE_CURSOR_DOWNARROW;
                break;
            case MOUSE_AREA_TOOLTIP:
                ++c.tooltips;
                break;
            case MOUSE_AREA_END:
                c.well_formed = depth == 0 && previous == MOUSE_AREA_END_GROUP;
                return c;
            default:
                return c;
        }
        previous = a.kind;
    }
    return c;
}

}  // namespace gauge
