/*
 * Runs the navigation computer's input panel, from mouse clicks to writes into the route table,
 * the route pointers and the dead-reckoned position. Click handlers leave key flags, and
 * pvi_update consumes them once per update, after it has built the display, so a typed digit
 * appears in its row on the next update. The selected parameter and entry decide together how a
 * row is laid out, which keys it accepts and where the enter key stores the number. Typed digits
 * stay in the row until they are entered or dropped, and the stored data is untouched until then.
 * pvi_start has to run first, because it obtains the named variable through which the start switch
 * is shared.
 */
#include "nav_computer/pvi_panel.h"

#include <cmath>
#include <cstdlib>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/keyboard_entry.h"
#include "core/panel_services.h"
#include "core/system_gauges.h"
#include "nav_computer/nv_computer.h"

// In each row, value collects the typed digits without a sign, count is the number of keys
// accepted including the sign key, and sign is 0 until a sign key gives 1 or −1. The frame array
// holds the picture number for each position of the row.
PviRow pvi_row_a = {};
PviRow pvi_row_b = {};
uint8_t pvi_param = 0;
int32_t pvi_entry = 0;
int32_t pvi_entry_digits[2] = {pvi_blank, pvi_blank};
// Runs 0, 1, 2, then 1 again: the entry number takes effect on its second digit, and a third digit
// starts a new number.
int32_t pvi_entry_count = 0;
int32_t pvi_active_digits[2] = {pvi_blank, pvi_blank};
int32_t pvi_param_shown = pvi_blank;
int32_t pvi_start_switch = 0;
int32_t pvi_lamp_a = 0;
int32_t pvi_lamp_b = 0;
int32_t pvi_busy = 0;
// Tells which row was opened last; it matters only while both rows are being edited.
int32_t pvi_typing_row_b = 0;
int32_t pvi_correction_lamp = 0;

int32_t pvi_count_switch = 0;
int32_t pvi_point_selector = 0;

namespace {

constexpr int32_t decimal = 10;
constexpr int32_t hundred = 100;
constexpr int32_t thousand = 1000;
constexpr int32_t ten_thousand = 10000;
constexpr double counter_scale_m = 100.0;  // the counters are shown and typed in hundreds of metres

// Entry ranges of the route table.
constexpr int32_t first_manual_point = 50;  // manual points 50-53 stay editable under the lock
constexpr int32_t first_rds = 80;
constexpr int32_t last_rds = 91;

// Beacon fields shown by parameter 11: a channel, a frequency in hundredths of a megahertz.
constexpr int32_t channel_max = 99;
constexpr int32_t frequency_min = 10001;
constexpr int32_t frequency_max = 11899;
constexpr int32_t five_digits_max = 99999;

int32_t pvi_key_id = named_var_none;
// The variable's value as last read at the start or written by start_switch; a difference from it
// means that something else has written the variable.
int32_t pvi_key_last = 0;

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool turning_point(int32_t k) { return in(k, nv_first_turning_point, nv_last_turning_point); }
bool aerodrome(int32_t k) { return in(k, nv_first_aerodrome, nv_last_aerodrome); }
bool beacon(int32_t k) { return in(k, nv_first_beacon, nv_last_beacon); }
bool rds_zone(int32_t k) { return in(k, first_rds, last_rds); }
bool manual_point(int32_t k) { return in(k, first_manual_point, nv_last_turning_point); }

// The route entry that the display entry stands for, or null (92 is nv_display, 99 entry 0).
NvRouteEntry* entry_of(int32_t k) {
    // The display entry's number is just past the end of the route table, so it has to be mapped
    // before the range test. The result is null for other numbers outside the table, and non-null
    // for numbers such as 54 that lie inside it but belong to no group.
    if (k == pvi_entry_display) return &nv_display;
    if (k == pvi_entry_present) return &nv_route[nv_present_position];
    if (k >= 0 && k < nv_route_entries) return &nv_route[k];
    return nullptr;
}

// ---- Display rows ------------------------------------------------------------------------------

void clear_row(PviRow& r) {
    for (int32_t& f : r.frame) f = pvi_blank;
    r.shown = 1;
}

// |v|'s digits in positions hi..lo; positions above `keep` are blank while they and every
// position to their left are zero.
void put_digits(PviRow& r, int64_t v, int hi, int lo, int keep) {
    // Digits are taken from the right, so any beyond position hi are dropped. With hi 4, lo 1 and
    // keep 1, the value 45 shows as two blanks, 4, 5, and zero shows a single 0; with keep 0, zero
    // leaves the whole field blank, and with keep equal to hi every leading zero shows.
    int64_t m = v < 0 ? -v : v;
    int digits[pvi_pos6 + 1] = {};
    for (int p = lo; p <= hi; ++p) {
        digits[p] = static_cast<int>(m % decimal);
        m /= decimal;
    }
    bool leading = true;
    for (int p = hi; p >= lo; --p) {
        if (leading && digits[p] == 0 && p > keep) {
            r.frame[p] = pvi_blank;
            continue;
        }
        leading = false;
        r.frame[p] = digits[p];
    }
}

// Two digits in S and position 6.
void put_left_group(PviRow& r, int32_t v) {
    // 62 puts 6 in S and 2 in position 6; the sign position serves as a digit here, so a layout
    // with a left group has no room for a sign mark.
    r.frame[pvi_sign] = std::abs(v) / decimal % decimal;
    r.frame[pvi_pos6] = std::abs(v) % decimal;
}

void minus_when_negative(PviRow& r, int32_t sign_or_value) { r.frame[pvi_sign] = sign_or_value < 0 ? pvi_frame_minus : pvi_blank; }

// How a row's value is laid out for a parameter and entry.
enum class Layout {
    none,        // the row shows nothing here
    counter,     // magnitude in 4-1, minus sign, M2 (parameters 0 and 3)
    latitude,    // 6-1, north mark, M2 M3
    longitude,   // 6-1, east or west mark, M2 M3
    variation,   // 6-3, minus sign, M1
    rds,         // point in S and 6, distance in 3-1
    course,      // four digits in 6-3, M1 M3
    length,      // magnitude in 4-1 (two always shown), minus sign, M2
    beacon_no,   // two digits in S and 6
    beacon_field,  // a channel, a frequency or a larger value
    aerodrome_beacon,  // beacon number in S and 6, the sixth field in 4-1
    pointers,    // two groups: S and 6, 2-1
};

// A parameter and entry with nothing to show give Layout::none, which makes lay_out hide the row.
// The groups here are wider than those in typing_of: parameter 10 shows turning points 1-53 but
// accepts keys for 50-53 among them.
Layout layout_a(int32_t param, int32_t k) {
    switch (param) {
        case 0:
        case 3: return Layout::counter;
        case 4: return turning_point(k) || aerodrome(k) || beacon(k) || k == pvi_entry_present ? Layout::latitude : Layout::none;
        case 10: return turning_point(k) || aerodrome(k) || k == pvi_entry_display ? Layout::course : Layout::none;
        case 11:
            if (k == pvi_entry_beacon) return Layout::beacon_no;
            return aerodrome(k) ? Layout::aerodrome_beacon : Layout::none;
        case 12: return k == pvi_entry_pointers ? Layout::pointers : Layout::none;
        default: return Layout::none;
    }
}

Layout layout_b(int32_t param, int32_t k) {
    switch (param) {
        case 0:
        case 3: return Layout::counter;
        case 4: return turning_point(k) || aerodrome(k) || beacon(k) || k == pvi_entry_present ? Layout::longitude : Layout::none;
        case 6: return aerodrome(k) || beacon(k) ? Layout::variation : Layout::none;
        case 9: return rds_zone(k) ? Layout::rds : Layout::none;
        case 10: return turning_point(k) || k == pvi_entry_display ? Layout::length : Layout::none;
        case 11: return k == pvi_entry_beacon || in(k, nv_first_beacon, last_rds) ? Layout::beacon_field : Layout::none;
        case 12: return k == pvi_entry_pointers ? Layout::pointers : Layout::none;
        default: return Layout::none;
    }
}

// The stored value a row of this parameter shows.
int64_t stored_a(int32_t param, int32_t k) {
    const NvRouteEntry* e = entry_of(k);
    switch (param) {
        case 0: return nv_display.lat;
        case 3: return nv_display.param3;
        case 4: return e != nullptr ? e->lat : 0;
        case 10: return e != nullptr ? e->param1 : 0;
        case 11:
            if (k == pvi_entry_beacon) return nv_corr_beacon;
            return e != nullptr ? static_cast<int64_t>(e->param3) * ten_thousand + e->param4 : 0;
        // Destination 62 and departure 60 become 6260, the same order in which enter_row_a takes
        // the four typed digits apart.
        case 12: return static_cast<int64_t>(nv_dest_aerodrome) * hundred + nv_dep_aerodrome;
        default: return 0;
    }
}

int64_t stored_b(int32_t param, int32_t k) {
    const NvRouteEntry* e = entry_of(k);
    switch (param) {
        case 0: return nv_display.lon;
        case 3: return nv_display.param4;
        case 4: return e != nullptr ? e->lon : 0;
        case 6: return e != nullptr ? e->param2 : 0;
        case 9: return e != nullptr ? static_cast<int64_t>(e->lat) * thousand + e->lon : 0;
        case 10: return e != nullptr ? e->param2 : 0;
        case 11: {
            // For the beacon entry, row A shows the pointer itself and row B follows it, showing
            // param1 of the entry that nv_corr_beacon points to, or 0 when the pointer is outside
            // the table.
            const NvRouteEntry* b = k == pvi_entry_beacon ? entry_of(nv_corr_beacon) : e;
            return b != nullptr ? b->param1 : 0;
        }
        case 12: return static_cast<int64_t>(nv_first_point) * hundred + nv_last_point;
        default: return 0;
    }
}

// Lays out v in the row; `typing` blanks leading zeros and shows the typed sign.
void lay_out(PviRow& r, Layout layout, int64_t v, bool typing, int32_t typed_sign) {
    // While typing, the sign comes from the sign key and not from v, because v holds only the
    // magnitude; a typed sign of 0 means that no sign key has been accepted yet.
    const int32_t sign = typing ? typed_sign : (v < 0 ? -1 : 1);
    // A stored zero must show one 0, but a row that has just been opened must look empty.
    const int keep_one = typing ? 0 : pvi_pos1;
    const bool field_known = in(static_cast<int32_t>(v), 0, channel_max) ||
                             in(static_cast<int32_t>(v), frequency_min, frequency_max) || v > five_digits_max;
    // This return has to come before clear_row, which would wipe the digits that are meant to
    // stay. Typing is exempt because the way to 11340 passes through 113 and 1134, which are
    // neither channels nor frequencies.
    if (layout == Layout::beacon_field && !typing && !field_known) {
        r.shown = 1;
        return;  // a beacon field of no known kind leaves the digits as they were
    }
    clear_row(r);
    switch (layout) {
        case Layout::none: r.shown = 0; return;
        case Layout::counter:
            put_digits(r, v, 4, pvi_pos1, keep_one);
            minus_when_negative(r, sign);
            r.frame[pvi_m2] = pvi_frame_marker;
            return;
        case Layout::latitude:
            put_digits(r, v, pvi_pos6, pvi_pos1, typing ? 0 : pvi_pos6);
            // North alone has a mark: a southern latitude leaves the sign position blank, as does
            // a row whose sign key is still to come.
            r.frame[pvi_sign] = sign > 0 && (!typing || typed_sign != 0) ? pvi_frame_north : pvi_blank;
            r.frame[pvi_m2] = pvi_frame_marker;
            r.frame[pvi_m3] = pvi_frame_marker3;
            return;
        case Layout::longitude:
            put_digits(r, v, pvi_pos6, pvi_pos1, typing ? 0 : pvi_pos6);
            r.frame[pvi_sign] = typing && typed_sign == 0 ? pvi_blank : (sign < 0 ? pvi_frame_west : pvi_frame_east);
            r.frame[pvi_m2] = pvi_frame_marker;
            r.frame[pvi_m3] = pvi_frame_marker3;
            return;
        case Layout::variation:
            // At least positions 4 and 3 show for a stored value, so 5 appears as 0 5 and 125 as 1
            // 2 5 behind a blank.
            put_digits(r, v, pvi_pos6, 3, typing ? 0 : 4);
            minus_when_negative(r, sign);
            r.frame[pvi_m1] = pvi_frame_marker;
            return;
        case Layout::rds:
            put_left_group(r, static_cast<int32_t>(v / thousand));
            put_digits(r, v % thousand, 3, pvi_pos1, typing ? 0 : 3);
            return;
        case Layout::course:
            put_digits(r, v, pvi_pos6, 3, typing ? 0 : pvi_pos6);
            r.frame[pvi_m1] = pvi_frame_marker;
            r.frame[pvi_m3] = pvi_frame_marker3;
            return;
        case Layout::length:
            put_digits(r, v, 4, pvi_pos1, typing ? 0 : 2);
            minus_when_negative(r, sign);
            r.frame[pvi_m2] = pvi_frame_marker;
            return;
        case Layout::beacon_no: put_left_group(r, static_cast<int32_t>(v)); return;
        case Layout::beacon_field:
            if (in(static_cast<int32_t>(v), 0, channel_max)) {
                // A channel uses four positions with leading zeros, so 7 shows as 0007; a
                // frequency such as 11340 fills five, and a larger value uses all six.
                put_digits(r, v, 4, pvi_pos1, typing ? 0 : 4);
            } else if (in(static_cast<int32_t>(v), frequency_min, frequency_max) || (typing && v <= five_digits_max)) {
                put_digits(r, v, 5, pvi_pos1, typing ? 0 : 5);
            } else if (v > five_digits_max) {
                put_digits(r, v, pvi_pos6, pvi_pos1, typing ? 0 : pvi_pos6);
            }
            return;
        case Layout::aerodrome_beacon:
            put_left_group(r, static_cast<int32_t>(v / ten_thousand));
            put_digits(r, v % ten_thousand, 4, pvi_pos1, typing ? 0 : 4);
            return;
        case Layout::pointers:
            put_left_group(r, static_cast<int32_t>(v / hundred));
            put_digits(r, v % hundred, 2, pvi_pos1, 2);
            return;
    }
}

// A two-group row being typed: the digits enter from the right, one in 1, two in S and 6,
// three in S, 6 and 1, four in S, 6, 2 and 1.
void lay_out_typed_groups(PviRow& r, int32_t v, int32_t count) {
    // Typing 6260 shows 6, then 62 moved to the left group, then 62 with 6, then 62 with 60, so
    // the finished row looks like the stored pointers. The count picks the layout because the
    // value alone would lose leading zeros.
    clear_row(r);
    switch (count) {
        case 1: r.frame[pvi_pos1] = v; break;
        case 2: put_left_group(r, v); break;
        case 3:
            put_left_group(r, v / decimal);
            r.frame[pvi_pos1] = v % decimal;
            break;
        case 4:
            put_left_group(r, v / hundred);
            r.frame[2] = v / decimal % decimal;
            r.frame[pvi_pos1] = v % decimal;
            break;
        default: break;
    }
}

bool two_group_typing(int32_t param, int32_t k) {
    return param == 12 || (param == 11 && k == pvi_entry_beacon);
}

// The parameters without content of their own leave the rows as they were.
bool has_content(int32_t param) { return param == 0 || param == 3 || param == 4 || param == 6 || param >= 9; }

// An open row shows what has been typed in place of the stored value. If the entry is changed to
// one for which the row has no layout, the row is hidden even though it is still being edited.
void show_row(PviRow& r, Layout layout, int64_t stored) {
    if (r.edit != 0 && layout != Layout::none) {
        if (two_group_typing(pvi_param, pvi_entry)) {
            lay_out_typed_groups(r, r.value, r.count);
        } else {
            lay_out(r, layout, r.value, true, r.sign);
        }
        return;
    }
    lay_out(r, layout, stored, false, 0);
}

void display_rows() {
    if (!has_content(pvi_param)) {
        // Returning before either row is touched keeps the previous digits on the panel for
        // parameters such as 1 or 7.
        return;
    }
    show_row(pvi_row_a, layout_a(pvi_param, pvi_entry), stored_a(pvi_param, pvi_entry));
    show_row(pvi_row_b, layout_b(pvi_param, pvi_entry), stored_b(pvi_param, pvi_entry));
}

// ---- Typing ------------------------------------------------------------------------------------

enum class SignKeys { none, plus3_minus1, north2_south8, east6_west4 };
struct Typing {
    bool accepted;  // the row takes keys for this parameter and entry
    SignKeys sign;
    int32_t digits;  // after the sign key
};

Typing typing_of(bool row_a, int32_t param, int32_t k) {
    constexpr Typing refused{false, SignKeys::none, 0};
    switch (param) {
        // With counters in hundreds of metres, three digits let row A reach 999, or 99.9 km, and
        // four let row B reach 9999, or 999.9 km; the corrections of parameter 3 stop at 99, or
        // 9.9 km.
        case 0: return {true, SignKeys::plus3_minus1, row_a ? 3 : 4};
        case 3: return {true, SignKeys::plus3_minus1, 2};
        case 4:
            if (!(turning_point(k) || aerodrome(k) || beacon(k))) return refused;
            // Latitude needs five digits, as in 55452 for 55°45.2', and longitude six, since its
            // degrees can have three figures.
            return row_a ? Typing{true, SignKeys::north2_south8, 5} : Typing{true, SignKeys::east6_west4, 6};
        case 6: return !row_a && (aerodrome(k) || beacon(k)) ? Typing{true, SignKeys::plus3_minus1, 4} : refused;
        case 9: return !row_a && rds_zone(k) ? Typing{true, SignKeys::none, 5} : refused;
        case 10:
            if (manual_point(k)) return {true, SignKeys::none, 4};
            return row_a && aerodrome(k) ? Typing{true, SignKeys::none, 4} : refused;
        case 11:
            if (row_a) {
                if (k == pvi_entry_beacon) return {true, SignKeys::none, 2};
                return aerodrome(k) ? Typing{true, SignKeys::none, 6} : refused;
            }
            if (beacon(k)) return {true, SignKeys::none, 5};
            return rds_zone(k) ? Typing{true, SignKeys::none, 6} : refused;
        case 12:
            if (k != pvi_entry_pointers) return refused;
            // In the air row A takes two digits, so only the destination can be changed; on the
            // ground it takes four, the destination followed by the departure aerodrome.
            return {true, SignKeys::none, row_a && sens_on_ground == 0 ? 2 : 4};
        default: return refused;
    }
}

// The sign a key gives, 0 when it is not a sign key. Digits from the numeric keypad, whose rows
// run the other way, are mirrored for the keys 3/1 and 2/8.
int32_t sign_of_key(SignKeys keys, int32_t d, bool keypad) {
    switch (keys) {
        // The panel has 1 2 3 in its top row where a keypad has 7 8 9, so keypad 9 stands in the
        // place of 3 and keypad 7 in the place of 1.
        case SignKeys::plus3_minus1:
            if (d == (keypad ? 9 : 3)) return 1;
            if (d == (keypad ? 7 : 1)) return -1;
            return 0;
        case SignKeys::north2_south8:
            if (d == (keypad ? 8 : 2)) return 1;
            if (d == (keypad ? 2 : 8)) return -1;
            return 0;
        case SignKeys::east6_west4:
            // 4 and 6 are in the middle row of both layouts, so nothing is mirrored here.
            if (d == 6) return 1;
            if (d == 4) return -1;
            return 0;
        default: return 0;
    }
}

// With parameter 4 in row A, the keys 2 5 5 4 5 2 give sign 1 and then value 55452 with count 6,
// the limit of five digits plus the sign key. The limits allow at most six digits, so value stays
// far below the 32-bit range.
void type_digit(PviRow& r, bool row_a, int32_t d) {
    const Typing t = typing_of(row_a, pvi_param, pvi_entry);
    if (!t.accepted) {
        return;
    }
    const bool signed_value = t.sign != SignKeys::none;
    const int32_t limit = t.digits + (signed_value ? 1 : 0);
    if (r.count >= limit) {
        return;  // beyond the row's limit
    }
    if (signed_value && r.count == 0) {
        const int32_t s = sign_of_key(t.sign, d, pvi_keypad_layout != 0);
        if (s == 0) {
            // The key is dropped without being counted, so the row goes on waiting for a valid
            // sign key.
            return;  // a signed value begins with its sign key
        }
        r.sign = s;
        r.count = 1;
        return;
    }
    r.value = r.value * decimal + d;
    ++r.count;
}

void stop_editing(PviRow& r) {
    r.edit = 0;
    r.value = 0;
    r.count = 0;
    r.sign = 0;
}

// Opening a row starts from nothing, not from the stored value; pressing the edit key again
// therefore discards the digits typed so far.
void start_editing(PviRow& r) {
    r.edit = 1;
    r.value = 0;
    r.count = 0;
    r.sign = 0;
}

// The digits typed into the row (the sign key not counted), 0 when nothing was typed.
int32_t digits_typed(const PviRow& r) { return r.count - (r.sign != 0 ? 1 : 0); }
int32_t signed_value(const PviRow& r) { return (r.sign < 0 ? -1 : 1) * r.value; }

// ---- Entering ----------------------------------------------------------------------------------

void enter_row_a(int32_t k) {
    const PviRow& r = pvi_row_a;
    const int32_t v = r.value;
    NvRouteEntry* e = entry_of(k);
    switch (pvi_param) {
        case 4:
            if (turning_point(k) || aerodrome(k) || beacon(k)) e->lat = signed_value(r);
            break;
        case 10:
            if (manual_point(k) || aerodrome(k)) e->param1 = v;
            break;
        case 12:
            if (k != pvi_entry_pointers) break;
            // The number of digits, not the size of the value, tells what was typed: 0060 is four
            // digits and sets departure 60 with no destination, while 60 is two digits and sets
            // the destination alone. One or three digits change no pointer.
            if (digits_typed(r) == 4) {
                nv_dep_aerodrome = v % hundred;
                nv_dest_aerodrome = v / hundred;
                // On the ground the present position is moved to the departure aerodrome just
                // entered. The last two digits can be as high as 99, so the range test keeps the
                // copy inside the route table.
                if (sens_on_ground != 0 && in(nv_dep_aerodrome, 0, nv_route_entries - 1)) {
                    nv_route[nv_present_position].lat = nv_route[nv_dep_aerodrome].lat;
                    nv_route[nv_present_position].lon = nv_route[nv_dep_aerodrome].lon;
                }
            } else if (digits_typed(r) == 2) {
                nv_dest_aerodrome = v;
            }
            if (sens_on_ground == 0) {
                nv_left_dep = 1;
            }
            break;
        case 11:
            if (k == pvi_entry_beacon) {
                nv_corr_beacon = v;
            } else if (aerodrome(k)) {
                // Undoes the joining in stored_a: 701234 is stored as 70 in param3 and 1234 in
                // param4.
                e->param3 = v / ten_thousand;
                e->param4 = v % ten_thousand;
            }
            break;
        case 0:
            nv_display.lat = signed_value(r);
            // Parameter 0 replaces the cross-track distance, so a typed 25 sets nv_z to 2500 m;
            // parameter 3 below adds the typed amount to it instead.
            nv_z = nv_display.lat * counter_scale_m;
            break;
        case 3:
            nv_z += signed_value(r) * counter_scale_m;
            nv_display.param3 = 0;
            break;
        default: break;
    }
}

// The counterpart for row B, which holds the second half of each pair: longitude, leg length,
// along-track distance and the route's first and last points.
void enter_row_b(int32_t k) {
    const PviRow& r = pvi_row_b;
    const int32_t v = r.value;
    NvRouteEntry* e = entry_of(k);
    switch (pvi_param) {
        case 4:
            if (turning_point(k) || aerodrome(k) || beacon(k)) e->lon = signed_value(r);
            break;
        case 10:
            if (manual_point(k)) e->param2 = v;
            break;
        case 12:
            if (k != pvi_entry_pointers) break;
            if (digits_typed(r) == 4) {
                // 0312 arrives as 312 with four digits counted and gives first point 3 and last
                // point 12. Whenever the first point is typed, nv_direct_pending is raised with
                // it.
                nv_last_point = v % hundred;
                nv_first_point = v / hundred;
                nv_direct_pending = 1;
            } else if (digits_typed(r) == 2) {
                nv_first_point = v;
                nv_direct_pending = 1;
            }
            break;
        case 11:
            if (in(k, nv_first_beacon, last_rds)) e->param1 = v;
            break;
        case 9:
            if (rds_zone(k)) {
                // The zone's two numbers live in the coordinate fields: 12250 is stored as 12 in
                // lat and 250 in lon, matching the factor used by stored_b.
                e->lat = v / thousand;
                e->lon = v % thousand;
            }
            break;
        case 6:
            if (aerodrome(k) || beacon(k)) e->param2 = signed_value(r);
            break;
        case 0:
            nv_display.lon = signed_value(r);
            nv_s = nv_display.lon * counter_scale_m;
            break;
        case 3:
            nv_s += signed_value(r) * counter_scale_m;
            nv_display.param4 = 0;
            break;
        default: break;
    }
}

// Stores the open rows, settles a pending position correction and then closes both rows. The rows
// are closed last because their typed digits are still read above.
void enter() {
    // A row that was opened but not typed into keeps what it holds.
    if (pvi_row_a.edit != 0 && digits_typed(pvi_row_a) > 0) enter_row_a(pvi_entry);
    if (pvi_row_b.edit != 0 && digits_typed(pvi_row_b) > 0) enter_row_b(pvi_entry);
    // Enter under any parameter but 3 abandons a pending correction: its offsets are cleared
    // without being applied.
    if (pvi_param != 3) {
        nv_display.param3 = 0;
        nv_display.param4 = 0;
        nv_dz = 0.0;
        nv_ds = 0.0;
        nv_correction = 0;
    } else if (nv_correction != 0) {
        // In the approach the position is held as x and y, so the cross offset goes to y and the
        // along offset to x; on a leg they go to z and s.
        if (nv_approach != 0) {
            nv_y += nv_dz;
            nv_x += nv_ds;
        } else {
            nv_z += nv_dz;
            nv_s += nv_ds;
        }
        // Clearing the offsets as soon as they are applied keeps a second press of enter from
        // shifting the position again.
        nv_dz = 0.0;
        nv_ds = 0.0;
        nv_display.param3 = 0;
        nv_display.param4 = 0;
        nv_correction = 0;
    }
    stop_editing(pvi_row_a);
    stop_editing(pvi_row_b);
}

// ---- Keys ----------------------------------------------------------------------------------------

bool edit_locked(bool row_a, int32_t k) {
    // With the lock on, entries below 50 are closed except under parameter 0, whose counters do
    // not depend on the entry. Of the aerodromes and beacons, the first of each group, 60 and 70,
    // stays open.
    if (nv_entry_lock == 0) return false;
    if (k < first_manual_point && pvi_param != 0) return true;
    if (in(k, nv_first_aerodrome + 1, nv_last_aerodrome)) return true;
    // Row B is locked up to 89 because the RDS zones take their data in that row; 90 and 91 stay
    // open.
    return row_a ? in(k, nv_first_beacon + 1, nv_last_beacon) : in(k, nv_first_beacon + 1, 89);
}

// The key flag is cleared even when the lock refuses the edit, so a refused press does not open
// the row later. When both keys are pending, both rows open and the digits go to row B.
void edit_keys() {
    if (special_key_pressed[pvi_key_edit_a] != 0) {
        special_key_pressed[pvi_key_edit_a] = 0;
        if (!edit_locked(true, pvi_entry)) {
            start_editing(pvi_row_a);
            pvi_typing_row_b = 0;
        }
    }
    if (special_key_pressed[pvi_key_edit_b] != 0) {
        special_key_pressed[pvi_key_edit_b] = 0;
        if (!edit_locked(false, pvi_entry)) {
            start_editing(pvi_row_b);
            pvi_typing_row_b = 1;
        }
    }
}

// The entry that each parameter key selects (−1: it keeps the entry).
constexpr int32_t param_entry[pvi_params] = {-1, -1, -1, pvi_entry_display, pvi_entry_present, -1, pvi_entry_present,
                                             -1, -1, pvi_entry_present, pvi_entry_display, pvi_entry_beacon,
                                             pvi_entry_pointers};

void parameter_key() {
    if (panel_key_pressed == 0) {
        return;
    }
    // The flag is cleared before the range test, so a bad index is dropped and not tried again;
    // the test also protects the lookup in param_entry below.
    panel_key_pressed = 0;
    if (!in(panel_key_index, 0, pvi_params - 1)) {
        return;
    }
    // Changing the parameter drops a correction and any digits not yet entered, since those digits
    // belonged to the previous parameter and would otherwise be stored in the wrong field.
    nv_correction = 0;
    pvi_param = static_cast<uint8_t>(panel_key_index);
    pvi_param_shown = panel_key_index;
    pvi_entry_digits[0] = pvi_blank;
    pvi_entry_digits[1] = pvi_blank;
    pvi_entry_count = 0;
    stop_editing(pvi_row_a);
    stop_editing(pvi_row_b);
    // Parameters 6 and 9 start at the present position, for which they have nothing to show, so
    // their rows stay hidden until a suitable entry number is typed.
    if (param_entry[pvi_param] >= 0) {
        pvi_entry = param_entry[pvi_param];
    }
}

void toggle(int32_t& flag) { flag = flag != 0 ? 0 : 1; }

void function_keys() {
    int32_t* const keys = special_key_pressed;
    // Counting and homing respond only while the NV is ready. The loop at the end clears all five
    // flags, so a press refused here is forgotten and does not act once the NV becomes ready.
    if (keys[pvi_key_counting] != 0 && nv_ready != 0) toggle(nv_counting);
    if (keys[pvi_key_homing] != 0 && nv_ready != 0) toggle(nv_direct);
    if (keys[pvi_key_lamp_a] != 0) toggle(pvi_lamp_a);
    if (keys[pvi_key_lamp_b] != 0) toggle(pvi_lamp_b);
    if (keys[pvi_key_correction] != 0) {
        // Starting a correction also selects parameter 3, because enter applies the offsets under
        // that parameter alone. A second press, or a press while the NV is not working, ends the
        // correction.
        if (nv_correction == 0 && nv_working != 0) {
            nv_correction = 1;
            pvi_param = 3;
            pvi_param_shown = 3;
        } else {
            nv_correction = 0;
        }
    }
    for (PviFunctionKey k : {pvi_key_counting, pvi_key_homing, pvi_key_lamp_a, pvi_key_lamp_b, pvi_key_correction}) {
        keys[k] = 0;
    }
}

void digit_key() {
    // Digits are ignored without power; pvi_update clears the flag afterwards, so they are not
    // kept for when power returns.
    if (digit_pressed == 0 || nv_powered == 0 || !in(digit_value, 0, decimal - 1)) {
        return;
    }
    const int32_t d = digit_value;
    if (pvi_row_a.edit == 0 && pvi_row_b.edit == 0) {
        // With no row open the digits form an entry number: 5 shows as a blank and 5 and leaves
        // pvi_entry as it was, then 2 shows 52 and selects entry 52.
        pvi_entry_count = pvi_entry_count == 1 ? 2 : 1;
        if (pvi_entry_count == 1) {
            pvi_entry_digits[0] = pvi_blank;
            pvi_entry_digits[1] = d;
        } else {
            const int32_t tens = pvi_entry_digits[1];
            pvi_entry_digits[0] = tens;
            pvi_entry_digits[1] = d;
            pvi_entry = tens * decimal + d;
        }
        return;
    }
    // The keys go to the row whose edit key was pressed last (or to the one still edited).
    const bool to_a = pvi_row_b.edit == 0 || (pvi_row_a.edit != 0 && pvi_typing_row_b == 0);
    if (to_a) {
        type_digit(pvi_row_a, true, d);
    } else {
        type_digit(pvi_row_b, false, d);
    }
}

void active_point_window() {
    if (nv_ready != 0 && nv_active_point > 0) {
        // Point 7 shows as 0 7 and point 12 as 1 2.
        pvi_active_digits[0] = nv_active_point / decimal % decimal;
        pvi_active_digits[1] = nv_active_point % decimal;
    } else {
        pvi_active_digits[0] = pvi_blank;
        pvi_active_digits[1] = pvi_blank;
    }
}

void start_switch() {
    const int32_t v = key_event_value(panel_services->named_var_get(pvi_key_id));
    // Suppose the last value is 0 and a click sets the switch to 1: the variable still reads 0, so
    // the click stands and 1 is written out. If another writer then sets 0, it differs from the
    // last value 1 and the switch follows. A change from outside wins over a click made in the
    // same update.
    if (v != pvi_key_last) {
        pvi_start_switch = v;
    }
    panel_services->named_var_set(pvi_key_id, static_cast<double>(pvi_start_switch));
    // The value written is the variable's now: a click on the switch is not taken back on the
    // next update, and a writer that sets the earlier value again is seen.
    pvi_key_last = pvi_start_switch;
}

}  // namespace

// Discards presses not yet handled, so the next pvi_update acts on none of them. Open rows, the
// parameter and the entry are left alone.
void pvi_clear_keys() {
    digit_pressed = 0;
    panel_key_pressed = 0;
    pvi_keypad_layout = 0;
    for (int32_t& k : special_key_pressed) {
        k = 0;
    }
}

void pvi_start() {
    if (panel_services == nullptr) {
        return;
    }
    pvi_key_id = named_var_ensure("pvi_key");
    // Taking the present value as already seen means that whatever the variable holds at the start
    // is not mistaken for a change; the first update then overwrites it with the switch's own
    // position.
    pvi_key_last = key_event_value(panel_services->named_var_get(pvi_key_id));
}

// The order of the steps matters. Enter comes before the edit and parameter keys, which would
// clear the typed digits or change the parameter they were typed for. Digits come last, so a digit
// pressed together with an edit key goes into the newly opened row.
void pvi_update() {
    active_point_window();                                   // 1
    display_rows();                                          // 2
    // Computed before the keys are handled, so the busy lamp follows a key press one update later.
    pvi_busy = pvi_row_a.edit != 0 || pvi_row_b.edit != 0 || nv_correction != 0 ? 1 : 0;  // 3
    pvi_correction_lamp = nv_correction;
    if (special_key_pressed[pvi_key_enter] != 0) {           // 4
        special_key_pressed[pvi_key_enter] = 0;
        enter();
    }
    edit_keys();                                             // 5
    parameter_key();                                         // 6
    function_keys();                                         // 7
    digit_key();                                             // 8, 9
    digit_pressed = 0;                                       // 10
    pvi_keypad_layout = 0;
    if (panel_services != nullptr) {                         // 11
        start_switch();
    }
}

// ---- The gauge PizmaPult -------------------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pvi_panel = 28600;
inline constexpr int32_t pvi_digit = 28601;   // frames 0..13 of the display rows and windows
inline constexpr int32_t pvi_lamp = 28602;
inline constexpr int32_t pvi_power = 28603;   // the power lamp, lit
inline constexpr int32_t pvi_dark = 28604;    // its dark twin
inline constexpr int32_t pvi_switch = 28605;  // the start switch: 0 off, 2 on
}  // namespace bitmap_id

constexpr int32_t frames = 14;

// Frame 0 is the digit zero, so blanks have to be negative to be told apart from it; without power
// every digit disappears whatever the rows hold.
double powered_frame(int32_t frame) { return nv_powered != 0 && frame >= 0 ? frame : hidden; }
double HOSTAPI row_a_frame(const GaugeElement* e) { return pvi_row_a.shown != 0 ? powered_frame(datum(e)) : hidden; }
double HOSTAPI row_b_frame(const GaugeElement* e) { return pvi_row_b.shown != 0 ? powered_frame(datum(e)) : hidden; }
double HOSTAPI window_frame(const GaugeElement* e) { return powered_frame(datum(e)); }
double HOSTAPI param_tens(const GaugeElement*) { return pvi_param_shown >= decimal ? powered_frame(pvi_param_shown / decimal) : hidden; }
double HOSTAPI param_units(const GaugeElement*) { return pvi_param_shown >= 0 ? powered_frame(pvi_param_shown % decimal) : hidden; }
double HOSTAPI powered_lamp(const GaugeElement* e) { return nv_powered != 0 && datum(e) != 0 ? 0.0 : hidden; }
double HOSTAPI power_lamp(const GaugeElement*) { return nv_powered != 0 ? 0.0 : hidden; }
double HOSTAPI dark_lamp(const GaugeElement*) { return nv_powered == 0 ? 0.0 : hidden; }

// Rows: the sign element left of positions 6..1, the three markers after them.
constexpr int32_t row_x_sign = 20;
constexpr int32_t row_pitch = 30;
constexpr int32_t row_a_y = 13;
constexpr int32_t row_b_y = 66;
constexpr int32_t window_y = 143;
constexpr int32_t lamp_y = 470;
constexpr int32_t lamp_x0 = 100;
constexpr int32_t lamp_pitch = 30;
constexpr int32_t lamp_count = 8;

// Positions are numbered from the right, so x falls as the number rises: S is at 20, position 6 at
// 50, position 1 at 200 and M1 at 230.
constexpr int32_t row_element_x(int element) {
    if (element == pvi_sign) return row_x_sign;
    if (element <= pvi_pos6) return row_x_sign + (pvi_pos6 + 1 - element) * row_pitch;
    return row_x_sign + (element - pvi_m1 + 7) * row_pitch;  // markers right of position 1
}

// Lamps in their order: counting, homing, lamp A, correction, lamp B, busy, row A, row B.
constexpr const int32_t* lamp_flags[lamp_count] = {&nv_counting, &nv_direct,  &pvi_lamp_a,     &pvi_correction_lamp,
                                                   &pvi_lamp_b,  &pvi_busy,   &pvi_row_a.edit, &pvi_row_b.edit};

// Builds the gauge's picture tree at compile time. The root and the child list point into the
// object itself, so a copy would still refer to the original's elements. element_count has to
// equal the number of icons placed by the constructor: 6 for the windows, 20 for the rows, 2 for
// power, 8 lamps and the switch make 37.
struct PviTree {
    static constexpr int row_count = pvi_row_elements - 1;  // M1 M2 M3, 1..6, S
    static constexpr int element_count = 2 + 2 + 2 + 2 * row_count + 2 + lamp_count + 1;
    GaugeElement elements[element_count]{};
    const GaugeElement* children[element_count + 1]{};
    GaugeElement root{};
    constexpr PviTree() {
        int k = 0;
        // Active-point window, entry-number window, parameter window.
        elements[k++] = icon(bitmap_id::pvi_digit, 120, window_y, window_frame, &pvi_active_digits[0], frames);
        elements[k++] = icon(bitmap_id::pvi_digit, 140, window_y, window_frame, &pvi_active_digits[1], frames);
        elements[k++] = icon(bitmap_id::pvi_digit, 180, window_y, window_frame, &pvi_entry_digits[0], frames);
        elements[k++] = icon(bitmap_id::pvi_digit, 200, window_y, window_frame, &pvi_entry_digits[1], frames);
        elements[k++] = icon(bitmap_id::pvi_digit, 240, window_y, param_tens, nullptr, frames);
        elements[k++] = icon(bitmap_id::pvi_digit, 260, window_y, param_units, nullptr, frames);
        // Row B, then row A: M1, M2, M3, positions 1..6, S.
        constexpr int order[row_count] = {pvi_m1, pvi_m2, pvi_m3, 1, 2, 3, 4, 5, 6, pvi_sign};
        for (int el : order) {
            elements[k++] = icon(bitmap_id::pvi_digit, row_element_x(el), row_b_y, row_b_frame, &pvi_row_b.frame[el], frames);
        }
        for (int el : order) {
            elements[k++] = icon(bitmap_id::pvi_digit, row_element_x(el), row_a_y, row_a_frame, &pvi_row_a.frame[el], frames);
        }
        elements[k++] = icon(bitmap_id::pvi_power, 20, 400, power_lamp, nullptr, 1, image_lit);
        // Shares its place with the lit lamp; the two callbacks test opposite conditions, so one
        // of the two pictures is drawn at a time.
        elements[k++] = icon(bitmap_id::pvi_dark, 20, 400, dark_lamp, nullptr, 1);
        for (int i = 0; i < lamp_count; ++i) {
            elements[k++] = icon(bitmap_id::pvi_lamp, lamp_x0 + i * lamp_pitch, lamp_y, powered_lamp, lamp_flags[i], 1, image_lit);
        }
        elements[k++] = icon(bitmap_id::pvi_switch, 64, 419, picture_on_off, &pvi_start_switch);
        for (int i = 0; i < element_count; ++i) children[i] = &elements[i];
        // The child list has one place more than there are elements, for the null that ends it.
        children[element_count] = nullptr;
        root = static_image(bitmap_id::pvi_panel, 0, 0, children);
    }
};
constexpr PviTree tree_PizmaPult{};

// The digit is a template argument because the callback receives only the point and the mouse
// flags. There is a single pending digit, so a second click before the next update replaces the
// first.
template <int D>
int32_t HOSTAPI digit_click(const PixelPoint*, uint32_t) {
    digit_value = D;
    digit_pressed = 1;
    return 1;
}
template <int P>
int32_t HOSTAPI parameter_click(const PixelPoint*, uint32_t) {
    panel_key_index = P;
    panel_key_pressed = 1;
    return 1;
}
// Function keys have a flag each, so several can wait for the same update, unlike digits and
// parameter keys.
template <PviFunctionKey K>
int32_t HOSTAPI function_click(const PixelPoint*, uint32_t) {
    special_key_pressed[K] = 1;
    return 1;
}
// Acts at once instead of leaving a key flag; start_switch publishes the new position on the next
// update.
int32_t HOSTAPI start_switch_click(const PixelPoint*, uint32_t) {
    toggle(pvi_start_switch);
    return 1;
}

constexpr int32_t key_w = 40;
constexpr int32_t key_h = 41;
template <int D>
constexpr MouseArea digit_key_at(int32_t x, int32_t y) { return hand(x, y, key_w, key_h, left, digit_click<D>); }
template <int P>
constexpr MouseArea param_key_at(int32_t x, int32_t y) { return hand(x, y, key_w, key_h, left, parameter_click<P>); }
template <PviFunctionKey K>
constexpr MouseArea function_key_at(int32_t x, int32_t y) { return hand(x, y, key_w, key_h, left, function_click<K>); }

// The keys stand 54 pixels apart in both directions, while the two edit keys are level with the
// display rows they open.
constexpr MouseArea pvi_areas[] = {
    digit_key_at<1>(208, 197), digit_key_at<2>(262, 197), digit_key_at<3>(316, 197),
    digit_key_at<4>(208, 251), digit_key_at<5>(262, 251), digit_key_at<6>(316, 251),
    digit_key_at<7>(208, 305), digit_key_at<8>(262, 305), digit_key_at<9>(316, 305),
    digit_key_at<0>(262, 359),
    param_key_at<0>(46, 143),
    param_key_at<1>(46, 197),  param_key_at<2>(100, 197),  param_key_at<3>(154, 197),
    param_key_at<4>(46, 251),  param_key_at<5>(100, 251),  param_key_at<6>(154, 251),
    param_key_at<7>(46, 305),  param_key_at<8>(100, 305),  param_key_at<9>(154, 305),
    param_key_at<10>(46, 359), param_key_at<11>(100, 359), param_key_at<12>(154, 359),
    function_key_at<pvi_key_counting>(100, 413),
    function_key_at<pvi_key_homing>(154, 413),
    function_key_at<pvi_key_lamp_a>(208, 413),
    function_key_at<pvi_key_correction>(262, 413),
    function_key_at<pvi_key_lamp_b>(316, 413),
    function_key_at<pvi_key_enter>(316, 359),
    function_key_at<pvi_key_edit_a>(316, 13),
    function_key_at<pvi_key_edit_b>(316, 66),
    hand(64, 419, 20, 52, left, start_switch_click),
};
constexpr auto mouse_PizmaPult = mouse_list(pvi_areas);

}  // namespace

// The header refers to the picture tree and the mouse list by address; both are constants with
// static storage, so they outlive every use of the gauge.
GaugeHeader gauge_header_PizmaPult = make_gauge_header("PizmaPult", &tree_PizmaPult.root, 300, mouse_PizmaPult.data(), nullptr);

namespace {
// For the two rows only the edit flags have slots; the typed digits, the key count and the sign
// are not saved.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(0, pvi_param, apply_load, "pvi_param"),
    sti_slot(64, pvi_row_a.edit, apply_load_staged, "pvi_row_a.edit"),
    sti_slot(68, pvi_row_b.edit, apply_load_staged, "pvi_row_b.edit"),
    sti_slot(72, pvi_lamp_a, apply_load_staged, "pvi_lamp_a"),
    sti_slot(76, pvi_lamp_b, apply_load_staged, "pvi_lamp_b"),
    sti8_slot(80, pvi_entry, apply_load, "pvi_entry"),
    sti_slot(84, pvi_start_switch, apply_load, "pvi_start_switch"),
    sti_slot(88, pvi_busy, apply_load_staged, "pvi_busy"),
};
}  // namespace
const StateSlotTable pvi_panel_state_slots{"nav_computer", state_slot_rows};
