#include "core/diagnostics.h"

#include <cstdio>

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/system_inputs.h"

double dig_test_values[4] = {};
double dig_test_2_values[4] = {};
double analog_test_values[3] = {};

namespace {

using namespace gauge;

constexpr double degrees_per_unit = 180.0 / 16384.0;  // host axis units to a half turn

double HOSTAPI value_of(const GaugeElement* e) { return datum_double(e); }
const char* formatted(const char* format, const GaugeElement* e) {
    // One buffer per shown value: the eight strings of the two displays are drawn one after
    // another.
    static char text[8][32];
    static int next = 0;
    char* t = text[next];
    next = (next + 1) % 8;
    std::snprintf(t, sizeof text[0], format, datum_double(e));
    return t;
}
const char* HOSTAPI dig_test_text(const GaugeElement* e) { return formatted("%10.3f", e); }
// The fuel check display shows its masses in kilograms as "%4.5f".
const char* HOSTAPI fuel_test_text(const GaugeElement* e) { return formatted("%4.5f", e); }

constexpr int32_t line_y[4] = {20, 50, 80, 110};
constexpr int32_t text_x = 10;

#define VOLMAR_DIG_STRINGS(array, text)                                     \
    string(text_x, line_y[0], value_of, text, &array[0]),                 \
        string(text_x, line_y[1], value_of, text, &array[1]),             \
        string(text_x, line_y[2], value_of, text, &array[2]),             \
        string(text_x, line_y[3], value_of, text, &array[3])

constexpr GaugeElement dig_test_strings[] = {VOLMAR_DIG_STRINGS(dig_test_values, dig_test_text)};
constexpr GaugeElement dig_test_2_strings[] = {VOLMAR_DIG_STRINGS(dig_test_2_values, fuel_test_text)};
#undef VOLMAR_DIG_STRINGS
constexpr const GaugeElement* dig_test_children[] = {&dig_test_strings[0], &dig_test_strings[1], &dig_test_strings[2],
                                                     &dig_test_strings[3], nullptr};
constexpr const GaugeElement* dig_test_2_children[] = {&dig_test_2_strings[0], &dig_test_2_strings[1],
                                                       &dig_test_2_strings[2], &dig_test_2_strings[3], nullptr};
constexpr GaugeElement tree_DigTest = static_image(bitmap::diagnostic_panel, 0, 0, dig_test_children);
constexpr GaugeElement tree_DigTest_2 = static_image(bitmap::diagnostic_panel, 0, 0, dig_test_2_children);

constexpr GaugeElement analog_needles[] = {
    needle(bitmap::diagnostic_needle, 60, 60, value_of, &analog_test_values[0]),
    needle(bitmap::diagnostic_needle, 180, 60, value_of, &analog_test_values[1]),
    needle(bitmap::diagnostic_needle, 300, 60, value_of, &analog_test_values[2]),
};
constexpr const GaugeElement* analog_children[] = {&analog_needles[0], &analog_needles[1], &analog_needles[2], nullptr};
constexpr GaugeElement tree_AnalogTest = static_image(bitmap::diagnostic_panel, 0, 0, analog_children);

constexpr MouseArea no_areas[] = {begin_group(), end_group(), end_list()};

}  // namespace

void HOSTAPI dig_test_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        dig_test_values[0] = adf_diag[0];
        dig_test_values[1] = adf_diag[1];
        dig_test_values[2] = sens_bank;
        dig_test_values[3] = sens_heading_true;
    }
}

void HOSTAPI dig_test_2_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        dig_test_2_values[0] = mass_center;
        dig_test_2_values[1] = mass_ext1;
        dig_test_2_values[2] = mass_ext2;
        dig_test_2_values[3] = service_tank[0];  // group 1
    }
}

void HOSTAPI analog_test_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        analog_test_values[0] = elev_cmd * degrees_per_unit;
        analog_test_values[1] = elev_cmd_shown * degrees_per_unit;
        analog_test_values[2] = elev_trim_units * degrees_per_unit;
    }
}

GaugeHeader gauge_header_DigTest = make_gauge_header("DigTest", &tree_DigTest, 120, no_areas, dig_test_callback);
GaugeHeader gauge_header_DigTest_2 = make_gauge_header("DigTest_2", &tree_DigTest_2, 120, no_areas, dig_test_2_callback);
GaugeHeader gauge_header_AnalogTest =
    make_gauge_header("AnalogTest", &tree_AnalogTest, 120, no_areas, analog_test_callback);
