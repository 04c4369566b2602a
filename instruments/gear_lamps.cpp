/*
 * Turns three gear readings into eight lamp values once per tick and shows them on two gauges.
 * gear_lamps_update fills gear_lamp; the lamp elements hold pointers into that array and read it
 * when drawn, so both panels show the same state without a copy. The enum order ties everything
 * together: conditions, positions and bitmaps are all picked by the same index, green on even and
 * red on odd.
 */
#include "instruments/gear_lamps.h"

#include "bridge/sensor_layer.h"
#include "core/annunciators.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/power_supply.h"
#include "core/system_gauges.h"

// Starts at the hidden value, so no lamp shows before the first update.
int32_t gear_lamp[gear_lamp_count] = {-1, -1, -1, -1, -1, -1, -1, -1};

namespace {
constexpr int32_t lit = 0;
constexpr int32_t dark = -1;
}  // namespace

// The three host gear tokens serve four legs: the right main leg shares the centre's. The red
// lamps go out once the nose leg is locked down.
void gear_lamps_update() {
    const bool powered = bus27_main == 1 || bus27_backup == 1;
    const bool nose_locked = sens_gear_1 > gear_locked_above;
    const bool nose_moving = sens_gear_1 > gear_moving_above && sens_gear_1 < gear_locked_above;
    // One row per GearLamp value in enum order, since the loop below pairs row i with lamp i. With
    // all three readings at 8000 the four reds are on; at 16383 the four greens are. Both nose
    // comparisons are strict, so a nose reading of exactly 16380 lights neither nose lamp.
    const bool conditions[gear_lamp_count] = {
        nose_locked,
        nose_moving,
        sens_gear_2 > gear_locked_above,
        sens_gear_2 > gear_moving_above && sens_gear_1 < gear_locked_above,
        sens_gear_3 > gear_locked_above,
        sens_gear_3 > gear_moving_above && sens_gear_1 < gear_locked_above,
        sens_gear_3 > gear_locked_above,
        sens_gear_3 > gear_moving_above && sens_gear_1 < gear_locked_above,
    };
    for (int i = 0; i < gear_lamp_count; ++i) {
        // The lamp test overrides the conditions but not the power check: without a 27 V bus all
        // lamps stay dark.
        gear_lamp[i] = powered && (conditions[i] || lamp_test == 1) ? lit : dark;
    }
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t panel = 29600;
inline constexpr int32_t panel_vc = 29601;
inline constexpr int32_t green = 29602;
inline constexpr int32_t red = 29603;
}  // namespace bitmap_id

double HOSTAPI lamp_value(const GaugeElement* e) { return datum(e); }

struct LampPlace {
    int32_t x, y;
};
constexpr LampPlace places_2d[gear_lamp_count] = {{101, 0},  {101, 20}, {43, 106},  {74, 62},
                                                   {101, 135}, {101, 98}, {158, 106}, {129, 62}};
constexpr LampPlace places_vc[gear_lamp_count] = {{74, 13},  {74, 39},  {33, 109},  {53, 74},
                                                   {74, 130}, {74, 103}, {116, 109}, {95, 74}};

// Stores the address of gear_lamp[i], not its value, which lets the element be constant while the
// lamp changes.
constexpr GaugeElement lamp(const LampPlace (&places)[gear_lamp_count], int i) {
    return icon(i % 2 == 0 ? bitmap_id::green : bitmap_id::red, places[i].x, places[i].y, lamp_value, &gear_lamp[i], 1,
                image_lit);
}

#define VOLMAR_GEAR_LAMPS(places) \
    lamp(places, 0), lamp(places, 1), lamp(places, 2), lamp(places, 3), lamp(places, 4), lamp(places, 5), \
        lamp(places, 6), lamp(places, 7)
constexpr GaugeElement lamps_2d[] = {VOLMAR_GEAR_LAMPS(places_2d)};
constexpr GaugeElement lamps_vc[] = {VOLMAR_GEAR_LAMPS(places_vc)};
#undef VOLMAR_GEAR_LAMPS

// The closing nullptr ends the child list and has to stay last.
#define VOLMAR_GEAR_CHILDREN(l) &l[0], &l[1], &l[2], &l[3], &l[4], &l[5], &l[6], &l[7], nullptr
constexpr const GaugeElement* children_2d[] = {VOLMAR_GEAR_CHILDREN(lamps_2d)};
constexpr const GaugeElement* children_vc[] = {VOLMAR_GEAR_CHILDREN(lamps_vc)};
#undef VOLMAR_GEAR_CHILDREN

constexpr GaugeElement tree_Gear_Ind = static_image(bitmap_id::panel, 0, 0, children_2d);
constexpr GaugeElement tree_Gear_Ind_VC_2P = static_image(bitmap_id::panel_vc, 0, 0, children_vc);

}  // namespace

GaugeHeader gauge_header_Gear_Ind = make_gauge_header("Gear_Ind", &tree_Gear_Ind, 90, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_Gear_Ind_VC_2P =
    make_gauge_header("Gear_Ind_VC_2P", &tree_Gear_Ind_VC_2P, 160, gauge::placeholder_mouse, nullptr);
