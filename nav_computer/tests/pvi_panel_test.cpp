// The NV input panel PVI: entry selection, typing into the rows with their signs and limits,
// the enter rules for the route table, the pointers and the counters, the correction, the
// function keys, the entry lock, the display rows and the start switch's named variable.
#include <gtest/gtest.h>

#include <initializer_list>

#include "bridge/sensor_layer.h"
#include "core/keyboard_entry.h"
#include "core/tests/fake_host.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/pvi_panel.h"

namespace {

struct Panel {
    FakeHost host;
    Panel() {
        nv_powered = 1;
        nv_entry_lock = 0;
        nv_left_dep = 0;
        nv_direct = 0;
        nv_counting = 0;
        nv_correction = 0;
        sens_on_ground = 1;
        pvi_start();
        pvi_update();
    }
    void digits(std::initializer_list<int> ds, bool keypad = false) {
        for (int d : ds) {
            digit_value = d;
            digit_pressed = 1;
            pvi_keypad_layout = keypad ? 1 : 0;
            pvi_update();
        }
    }
    void param(int p) {
        panel_key_index = p;
        panel_key_pressed = 1;
        pvi_update();
    }
    void key(PviFunctionKey k) {
        special_key_pressed[k] = 1;
        pvi_update();
    }
};

// Frames of a row from position 6 to 1.
std::vector<int> positions(const PviRow& r) {
    std::vector<int> out;
    for (int p = pvi_pos6; p >= pvi_pos1; --p) out.push_back(r.frame[p]);
    return out;
}

}  // namespace

// Typing 1, 5 selects entry 15; 7 alone shows in the window and leaves the entry; the next
// digit completes a new number.
TEST(PviPanel, EntrySelection) {
    Panel p;
    p.digits({1, 5});
    EXPECT_EQ(pvi_entry, 15);
    EXPECT_EQ(pvi_entry_digits[0], 1);
    EXPECT_EQ(pvi_entry_digits[1], 5);
    p.digits({7});
    EXPECT_EQ(pvi_entry, 15);
    EXPECT_EQ(pvi_entry_digits[0], pvi_blank);
    EXPECT_EQ(pvi_entry_digits[1], 7);
    p.digits({2});
    EXPECT_EQ(pvi_entry, 72);
    // Unpowered, the keys do nothing.
    nv_powered = 0;
    p.digits({3, 3});
    EXPECT_EQ(pvi_entry, 72);
}

// Parameter 4, entry 15, edit A, keys 8 3 3 1 0 5, enter: latitude −33105; keys beyond the
// limit are ignored; from the numeric keypad 2 is the south key; a longitude west.
TEST(PviPanel, LatitudeAndLongitude) {
    Panel p;
    p.param(4);
    EXPECT_EQ(pvi_entry, pvi_entry_present);
    p.digits({1, 5});
    p.key(pvi_key_edit_a);
    p.digits({8, 3, 3, 1, 0, 5, 9});
    EXPECT_EQ(pvi_row_a.count, 6);
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[15].lat, -33105);
    EXPECT_EQ(pvi_row_a.edit, 0);
    pvi_update();
    EXPECT_EQ(positions(pvi_row_a), (std::vector<int>{0, 3, 3, 1, 0, 5}));
    EXPECT_EQ(pvi_row_a.frame[pvi_sign], pvi_blank);  // south: no north mark

    p.key(pvi_key_edit_a);
    p.digits({2, 5, 5, 4, 5, 2}, true);  // keypad: 2 is south
    p.key(pvi_key_edit_b);
    p.digits({4, 0, 3, 7, 2, 6, 6});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[15].lat, -55452);
    EXPECT_EQ(nv_route[15].lon, -37266);
    pvi_update();
    EXPECT_EQ(pvi_row_b.frame[pvi_sign], pvi_frame_west);

    // A first key that is no sign key is not taken.
    p.key(pvi_key_edit_a);
    p.digits({5, 2, 1});
    EXPECT_EQ(pvi_row_a.sign, 1);
    EXPECT_EQ(pvi_row_a.value, 1);
    // A row opened and not typed into keeps its value.
    p.param(4);
    p.digits({1, 5});
    p.key(pvi_key_edit_b);
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[15].lon, -37266);
}

// Parameter 12 on the ground: 6 2 6 1 sets destination 62 and departure 61, entry 0 takes
// aerodrome 61's coordinates; in the air only two digits are taken and set the destination.
TEST(PviPanel, AerodromePointers) {
    Panel p;
    nv_route[61].lat = 55580;
    nv_route[61].lon = 37250;
    p.param(12);
    EXPECT_EQ(pvi_entry, pvi_entry_pointers);
    p.key(pvi_key_edit_a);
    p.digits({6, 2, 6, 1});
    pvi_update();
    EXPECT_EQ(positions(pvi_row_a)[0], 2);  // typed: S and 6 hold 6 2, 2 and 1 hold 6 1
    EXPECT_EQ(pvi_row_a.frame[pvi_sign], 6);
    EXPECT_EQ(pvi_row_a.frame[2], 6);
    EXPECT_EQ(pvi_row_a.frame[pvi_pos1], 1);
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_dest_aerodrome, 62);
    EXPECT_EQ(nv_dep_aerodrome, 61);
    EXPECT_EQ(nv_route[0].lat, 55580);
    EXPECT_EQ(nv_route[0].lon, 37250);
    EXPECT_EQ(nv_left_dep, 0);

    sens_on_ground = 0;
    p.key(pvi_key_edit_a);
    p.digits({6, 5, 6, 1});
    EXPECT_EQ(pvi_row_a.count, 2);
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_dest_aerodrome, 65);
    EXPECT_EQ(nv_dep_aerodrome, 61);
    EXPECT_EQ(nv_left_dep, 1);
}

// Parameter 12, edit B, 0 3 1 2: first point 3, last 12, the direct order pending; two digits
// set the first point alone.
TEST(PviPanel, FirstAndLastPoints) {
    Panel p;
    nv_last_point = 20;
    p.param(12);
    p.key(pvi_key_edit_b);
    p.digits({0, 3, 1, 2});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_first_point, 3);
    EXPECT_EQ(nv_last_point, 12);
    EXPECT_EQ(nv_direct_pending, 1);
    nv_direct_pending = 0;
    p.key(pvi_key_edit_b);
    p.digits({0, 5});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_first_point, 5);
    EXPECT_EQ(nv_last_point, 12);
    EXPECT_EQ(nv_direct_pending, 1);
    pvi_update();
    EXPECT_EQ(pvi_row_b.frame[pvi_sign], 0);
    EXPECT_EQ(pvi_row_b.frame[pvi_pos6], 5);
    EXPECT_EQ(pvi_row_b.frame[2], 1);
    EXPECT_EQ(pvi_row_b.frame[pvi_pos1], 2);
}

// Parameter 0, edit B, 1 0 1 5 0: S = −15 000 m; edit A 3 0 4 5: Z = +4 500 m. Shown as the
// display entry's hundreds with the minus sign.
TEST(PviPanel, Counters) {
    Panel p;
    p.param(0);
    p.key(pvi_key_edit_b);
    p.digits({1, 0, 1, 5, 0});
    p.key(pvi_key_edit_a);
    p.digits({3, 0, 4, 5});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_s, -15000.0);
    EXPECT_EQ(nv_display.lon, -150);
    EXPECT_EQ(nv_z, 4500.0);
    pvi_update();
    EXPECT_EQ(positions(pvi_row_b), (std::vector<int>{pvi_blank, pvi_blank, pvi_blank, 1, 5, 0}));
    EXPECT_EQ(pvi_row_b.frame[pvi_sign], pvi_frame_minus);
    EXPECT_EQ(pvi_row_b.frame[pvi_m2], pvi_frame_marker);
}

// A correction of ΔZ = +350 m and ΔS = −1200 m shows 3 and −12; enter moves Z and S by them
// and zeroes both. In the aerodrome frame it moves Y and X. Another parameter's enter drops it.
TEST(PviPanel, CorrectionApplied) {
    Panel p;
    nv_working = 1;
    nv_z = 100.0;
    nv_s = -20000.0;
    p.key(pvi_key_correction);
    EXPECT_EQ(nv_correction, 1);
    EXPECT_EQ(pvi_param, 3);
    nv_dz = 350.0;
    nv_ds = -1200.0;
    nv_display.param3 = 3;
    nv_display.param4 = -12;
    pvi_update();
    EXPECT_EQ(pvi_row_a.frame[pvi_pos1], 3);
    EXPECT_EQ(pvi_row_a.frame[pvi_sign], pvi_blank);
    EXPECT_EQ(pvi_row_b.frame[2], 1);
    EXPECT_EQ(pvi_row_b.frame[pvi_pos1], 2);
    EXPECT_EQ(pvi_row_b.frame[pvi_sign], pvi_frame_minus);
    EXPECT_EQ(pvi_busy, 1);
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_z, 450.0);
    EXPECT_EQ(nv_s, -21200.0);
    EXPECT_EQ(nv_dz, 0.0);
    EXPECT_EQ(nv_ds, 0.0);
    EXPECT_EQ(nv_correction, 0);

    nv_approach = 1;
    nv_x = -5000.0;
    nv_y = 200.0;
    p.key(pvi_key_correction);
    nv_dz = -50.0;
    nv_ds = 300.0;
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_y, 150.0);
    EXPECT_EQ(nv_x, -4700.0);
    EXPECT_EQ(nv_z, 450.0);

    // The correction key again ends it; a parameter key too.
    p.key(pvi_key_correction);
    p.key(pvi_key_correction);
    EXPECT_EQ(nv_correction, 0);
    p.key(pvi_key_correction);
    p.param(4);
    EXPECT_EQ(nv_correction, 0);
    // Not working: no correction starts.
    nv_working = 0;
    p.key(pvi_key_correction);
    EXPECT_EQ(nv_correction, 0);
}

// The counting and homing keys act only while the NV is ready; the lamp keys always.
TEST(PviPanel, FunctionKeys) {
    Panel p;
    nv_ready = 0;
    p.key(pvi_key_counting);
    p.key(pvi_key_homing);
    EXPECT_EQ(nv_counting, 0);
    EXPECT_EQ(nv_direct, 0);
    nv_ready = 1;
    p.key(pvi_key_counting);
    p.key(pvi_key_homing);
    EXPECT_EQ(nv_counting, 1);
    EXPECT_EQ(nv_direct, 1);
    p.key(pvi_key_lamp_a);
    p.key(pvi_key_lamp_b);
    EXPECT_EQ(pvi_lamp_a, 1);
    EXPECT_EQ(pvi_lamp_b, 1);
    nv_active_point = 7;
    pvi_update();
    EXPECT_EQ(pvi_active_digits[0], 0);
    EXPECT_EQ(pvi_active_digits[1], 7);
}

// With the lock set the card's own entries cannot be edited; the manual points, the counters
// and the pointers can.
TEST(PviPanel, EntryLock) {
    Panel p;
    nv_entry_lock = 1;
    struct Case {
        int param, entry;
        bool a, b;
    };
    const Case cases[] = {
        {4, 15, false, false}, {10, 50, true, true}, {4, 61, false, false}, {4, 60, true, true},
        {11, 75, false, false}, {11, 85, true, false}, {0, 15, true, true}, {12, 55, true, true},
    };
    for (const Case& c : cases) {
        p.param(c.param);
        p.digits({c.entry / 10, c.entry % 10});
        p.key(pvi_key_edit_a);
        p.key(pvi_key_edit_b);
        EXPECT_EQ(pvi_row_a.edit != 0, c.a) << c.param << " " << c.entry;
        EXPECT_EQ(pvi_row_b.edit != 0, c.b) << c.param << " " << c.entry;
    }
}

// Manual point course and length, a beacon's channel and variation, an RDS zone, the
// aerodrome's beacon and sixth field.
TEST(PviPanel, OtherEntries) {
    Panel p;
    p.param(10);
    p.digits({5, 1});
    p.key(pvi_key_edit_a);
    p.digits({2, 7, 0, 5});
    p.key(pvi_key_edit_b);
    p.digits({0, 4, 2, 0});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[51].param1, 2705);
    EXPECT_EQ(nv_route[51].param2, 420);
    p.param(11);
    p.digits({7, 2});
    p.key(pvi_key_edit_b);
    p.digits({1, 1, 3, 3, 0, 9});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[72].param1, 11330);
    p.param(6);
    p.digits({7, 2});
    p.key(pvi_key_edit_b);
    p.digits({1, 0, 1, 0, 5});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[72].param2, -105);
    p.param(9);
    p.digits({8, 3});
    p.key(pvi_key_edit_b);
    p.digits({1, 2, 0, 4, 5});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[83].lat, 12);
    EXPECT_EQ(nv_route[83].lon, 45);
    p.param(11);
    p.digits({6, 3});
    p.key(pvi_key_edit_a);
    p.digits({7, 4, 0, 0, 1, 5});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_route[63].param3, 74);
    EXPECT_EQ(nv_route[63].param4, 15);
    // Entry 56: the correction beacon and its channel with leading zeros.
    nv_route[74].param1 = 35;
    p.param(11);
    p.key(pvi_key_edit_a);
    p.digits({7, 4});
    p.key(pvi_key_enter);
    EXPECT_EQ(nv_corr_beacon, 74);
    pvi_update();
    EXPECT_EQ(positions(pvi_row_b), (std::vector<int>{pvi_blank, pvi_blank, 0, 0, 3, 5}));
}

// The start switch follows "pvi_key" when another writer changes it, and is written to it.
TEST(PviPanel, StartSwitchAndItsVariable) {
    Panel p;
    pvi_start_switch = 1;  // its key area
    pvi_update();
    EXPECT_EQ(p.host.var("pvi_key"), 1.0);
    p.host.set_var("pvi_key", 0.0);
    pvi_update();
    EXPECT_EQ(pvi_start_switch, 0);
    pvi_start_switch = 1;
    pvi_update();
    pvi_update();
    EXPECT_EQ(pvi_start_switch, 1);
    EXPECT_EQ(p.host.var("pvi_key"), 1.0);
}

// The rows as the table lays them out, for stored values; while typing, the typed value with
// its leading zeros blank.
TEST(PviPanel, DisplayLayouts) {
    Panel p;
    nv_route[63] = {55580, 37250, 2460, -105, 74, 15};
    nv_route[84] = {12, 45, 0, 0, 0, 0};
    nv_route[7] = {0, 0, 905, -1234, 0, 0};
    constexpr int B = pvi_blank;
    struct Case {
        int param, entry;
        bool row_a;
        std::vector<int> pos6_to_1;
        int sign;
    };
    const std::vector<Case> cases = {
        {4, 63, true, {0, 5, 5, 5, 8, 0}, pvi_frame_north},
        {4, 63, false, {0, 3, 7, 2, 5, 0}, pvi_frame_east},
        {6, 63, false, {B, 1, 0, 5, B, B}, pvi_frame_minus},
        {9, 84, false, {2, B, B, 0, 4, 5}, 1},
        {10, 7, true, {0, 9, 0, 5, B, B}, B},
        {10, 7, false, {B, B, 1, 2, 3, 4}, pvi_frame_minus},
        {11, 63, true, {4, B, 0, 0, 1, 5}, 7},
    };
    for (const Case& c : cases) {
        p.param(c.param);
        p.digits({c.entry / 10, c.entry % 10});
        pvi_update();
        const PviRow& r = c.row_a ? pvi_row_a : pvi_row_b;
        EXPECT_EQ(r.shown, 1) << c.param << " " << c.entry;
        EXPECT_EQ(positions(r), c.pos6_to_1) << c.param << " " << c.entry << " " << c.row_a;
        EXPECT_EQ(r.frame[pvi_sign], c.sign) << c.param << " " << c.entry << " " << c.row_a;
    }
    // Parameter 6 has no row A; parameter 5 leaves the rows as they were.
    p.param(6);
    p.digits({6, 3});
    pvi_update();
    EXPECT_EQ(pvi_row_a.shown, 0);
    const std::vector<int> before = positions(pvi_row_b);
    p.param(5);
    pvi_update();
    EXPECT_EQ(positions(pvi_row_b), before);
    // Typing 8 3 3 into a latitude: 33 at the right, no north mark.
    p.param(4);
    p.digits({1, 5});
    p.key(pvi_key_edit_a);
    p.digits({8, 3, 3});
    pvi_update();
    EXPECT_EQ(positions(pvi_row_a), (std::vector<int>{B, B, B, B, 3, 3}));
    EXPECT_EQ(pvi_row_a.frame[pvi_sign], B);
}
