#include "core/load_panel.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/system_inputs.h"

namespace {

using namespace gauge;

constexpr double pounds_per_kg = 2.20462442;

// One row of the panel: its value, small and large steps, limits and the tanks it fills.
enum class Row { payload, cg, fuel };
struct LoadRow {
    Row kind;
    int32_t y;
    double small_step, large_step;
    double low, high;
    int fuel_group;
    int32_t tanks[2];  // -1: none
};
constexpr LoadRow rows[] = {
    {Row::payload, 134, 220.462442018378, 1102.31221009189, 0, 92594, -1, {-1, -1}},  // 100 / 500 kg
    {Row::cg, 164, 0.164041994, 1.64041994, 0, 0, -1, {-1, -1}},                      // limits computed
    {Row::fuel, 224, 10, 200, 100, 10100, 0, {0, 3}},
    {Row::fuel, 254, 10, 200, 100, 15240, 1, {1, 2}},
    {Row::fuel, 284, 5, 50, 0, 2645, 2, {4, 5}},
    {Row::fuel, 314, 10, 200, 0, 32385, 3, {6, -1}},
};
constexpr int row_count = static_cast<int>(std::size(rows));
constexpr int32_t lower_x = 132, raise_x = 226;
constexpr int32_t area_w = 25, area_h = 20;
constexpr int32_t text_x = 160;

double& row_value(const LoadRow& r) {
    switch (r.kind) {
        case Row::payload:
            return load_total_lb;
        case Row::cg:
            return load_cg;
        case Row::fuel:
            break;
    }
    return load_fuel_kg[r.fuel_group];
}

template <int R, int Direction>
int32_t HOSTAPI load_click(const PixelPoint*, uint32_t flags) {
    const LoadRow& r = rows[R];
    if (load_allowed == 0) {
        return 1;
    }
    const double step = Direction * (is_right_click(flags) ? r.large_step : r.small_step);
    switch (r.kind) {
        case Row::payload:
            if (sens_doors_closed != 0 && load_in_luft != 1) {
                return 1;
            }
            load_total_lb = std::clamp(load_total_lb + step, r.low, r.high);
            load_cg = std::clamp(load_cg, load_cg_limit_neg, std::max(load_cg_limit_neg, load_cg_limit));
            break;
        case Row::cg:
            load_cg = std::clamp(load_cg + step, load_cg_limit_neg, std::max(load_cg_limit_neg, load_cg_limit));
            break;
        case Row::fuel: {
            double& v = row_value(r);
            v = std::clamp(v + step, r.low, r.high);
            for (int32_t tank : r.tanks) {
                if (tank >= 0) {
                    set_tank_quantity(v * pounds_per_kg, tank);
                }
            }
            service_reset_count = fuel_service_reset_ticks;
            break;
        }
    }
    return 1;
}

template <int R>
double HOSTAPI row_number(const GaugeElement*) {
    return row_value(rows[R]);
}
template <int R>
const char* HOSTAPI row_text(const GaugeElement*) {
    static char text[24];
    std::snprintf(text, sizeof text, rows[R].kind == Row::cg ? "%6.1f" : "%6.0f", row_value(rows[R]));
    return text;
}

template <int R>
constexpr GaugeElement row_string = string(text_x, rows[R].y, row_number<R>, row_text<R>);

constexpr const GaugeElement* load_children[] = {&row_string<0>, &row_string<1>, &row_string<2>,
                                                 &row_string<3>, &row_string<4>, &row_string<5>, nullptr};
constexpr GaugeElement tree_Load_Panel = static_image(bitmap::load_panel, 0, 0, load_children);

#define VOLMAR_LOAD_ROW_AREAS(R)                                                                          \
    click(lower_x, rows[R].y, area_w, area_h, MOUSE_CURSOR_DOWNARROW, left_right_repeat, load_click<R, -1>), \
        click(raise_x, rows[R].y, area_w, area_h, MOUSE_CURSOR_UPARROW, left_right_repeat, load_click<R, +1>)
constexpr MouseArea mouse_Load_Panel[] = {begin_group(),
                                          VOLMAR_LOAD_ROW_AREAS(0),
                                          VOLMAR_LOAD_ROW_AREAS(1),
                                          VOLMAR_LOAD_ROW_AREAS(2),
                                          VOLMAR_LOAD_ROW_AREAS(3),
                                          VOLMAR_LOAD_ROW_AREAS(4),
                                          VOLMAR_LOAD_ROW_AREAS(5),
                                          end_group(),
                                          end_list()};
#undef VOLMAR_LOAD_ROW_AREAS
static_assert(row_count == 6, "six rows of two areas");

}  // namespace

GaugeHeader gauge_header_Load_Panel = make_gauge_header("Load_Panel", &tree_Load_Panel, 258, mouse_Load_Panel, nullptr);
