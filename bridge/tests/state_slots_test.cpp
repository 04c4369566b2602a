// The saved-state slots: every system's table against the fixed layout of the companion files,
// and the copies between variables and records.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "bridge/flight_state.h"

namespace {

// Puts each report line on its own line, so a failed expectation prints the whole list; an empty
// report gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// Every slot of the layout is claimed by the table of the system that owns it; a slot left
// unclaimed is a variable that a saved flight would silently lose.
TEST(StateSlots, TheSystemsTablesFitTheLayoutAndClaimEverySlot) {
    // The report keeps bad claims apart from slots nobody claims, so a set of tables can be free
    // of errors and still leave a variable out. Both lists have to be empty here.
    const StateSlotReport report = check_state_slots(state_slot_layout, state_slot_tables);
    EXPECT_TRUE(report.errors.empty()) << joined(report.errors);
    EXPECT_TRUE(report.unclaimed.empty()) << "slots claimed by no table:\n" << joined(report.unclaimed);
}

TEST(StateSlots, TheLayoutNumbersEachSlotOnceInsideItsRecord) {
    const std::pair<StateRecord, size_t> sizes[] = {
        {StateRecord::std, std_record_bytes}, {StateRecord::sti, sti_record_bytes}, {StateRecord::pzm, pzm_record_bytes}};
    std::set<std::pair<StateRecord, size_t>> seen;
    for (const StateSlotLayout& slot : state_slot_layout) {
        // The step a slot takes up in its record. An i8 slot counts as 4 bytes, not 1, because its
        // value is kept sign-extended in a 32-bit cell.
        const size_t size = slot.kind == SlotKind::f64 ? 8 : slot.kind == SlotKind::route_entry ? 24 : 4;
        // Starting from 0 makes a slot whose record is missing from sizes fail the bounds check
        // below.
        size_t record_size = 0;
        for (const auto& [record, bytes] : sizes) {
            record_size = record == slot.record ? bytes : record_size;
        }
        EXPECT_EQ(slot.offset % size, 0u) << slot.offset;
        EXPECT_LE(slot.offset + size, record_size) << slot.offset;
        // The key pairs record and offset, since the same offset may occur in different records;
        // insert reports false for a repeat.
        EXPECT_TRUE(seen.insert({slot.record, slot.offset}).second) << slot.offset;
        // This holds both ways: .std has nothing but doubles, and no other record has one.
        EXPECT_EQ(slot.kind == SlotKind::f64, slot.record == StateRecord::std) << slot.offset;
    }
}

// A small layout and tables of cases: each case is one table that the check must report.
double f_a = 0, f_b = 0;
int32_t i_a = 0;
int8_t b_a = 0;

// Has one slot for each rule under test: a load and a staged double, an 8-bit slot, one of another
// owner, and a reserved one.
constexpr StateSlotLayout small_layout[] = {
    {StateRecord::std, 0, SlotKind::f64, apply_load, "one"},
    {StateRecord::std, 8, SlotKind::f64, apply_load_staged, "one"},
    {StateRecord::sti, 0, SlotKind::i8, apply_load, "one"},
    {StateRecord::sti, 4, SlotKind::i32, apply_load, "two"},
    {StateRecord::sti, 8, SlotKind::i32, apply_load, "reserved"},
};

// Claims exactly the three slots of owner "one", each with the layout's kind and time, so that any
// error in the bad-claim cases comes from the added row.
constexpr StateSlot good_rows[] = {
    std_slot(0, f_a, apply_load, "f_a"),
    std_slot(8, f_b, apply_load_staged, "f_b"),
    sti_slot(0, b_a, apply_load, "b_a"),
};
const StateSlotTable good_table{"one", good_rows};

TEST(StateSlots, ACompleteTableLeavesOnlyOtherOwnersUnclaimed) {
    const StateSlotTable* const tables[] = {&good_table};
    const StateSlotReport report = check_state_slots(small_layout, tables);
    EXPECT_TRUE(report.errors.empty()) << joined(report.errors);
    ASSERT_EQ(report.unclaimed.size(), 1u);  // the reserved slot is never counted
    EXPECT_EQ(report.unclaimed[0], ".sti 4 (two)");
}

// Each row is checked beside good_table, which comes first and already holds f_a, so the "twice"
// case has something to collide with. The array case starts on the valid slot 8, but its second
// element falls at 16, where the layout has nothing.
TEST(StateSlots, ReportsEveryBadClaim) {
    struct Case {
        const char* what;
        StateSlot row;
        const char* owner;
        const char* message;
    };
    const Case cases[] = {
        {"twice", std_slot(0, f_b, apply_load, "again"), "one", "already claimed by one f_a"},
        {"outside the layout", std_slot(16, f_b, apply_load, "f"), "one", "not a slot of the record"},
        {"an array past the layout", std_slot(8, f_b, apply_load_staged, "f", 2), "one", "not a slot of the record"},
        {"another owner's slot", sti_slot(4, i_a, apply_load, "i"), "one", "the slot belongs to two"},
        {"a reserved slot", sti_slot(8, i_a, apply_load, "i"), "one", "the slot belongs to reserved"},
        {"a 32-bit claim of an 8-bit slot", sti_slot(0, i_a, apply_load, "i"), "one", "does not fit"},
        {"another time", std_slot(8, f_b, apply_load, "f"), "one", "applied at another time"},
    };
    for (const Case& c : cases) {
        const StateSlot rows[] = {c.row};
        const StateSlotTable extra{c.owner, rows};
        const StateSlotTable* const tables[] = {&good_table, &extra};
        const StateSlotReport report = check_state_slots(small_layout, tables);
        ASSERT_FALSE(report.errors.empty()) << c.what;
        // Searches all errors together, since one row can break two rules: the 32-bit claim of
        // .sti 0 also lands on the slot b_a holds.
        EXPECT_NE(joined(report.errors).find(c.message), std::string::npos) << c.what << ": " << joined(report.errors);
    }
}

// The copies: values into the records as the files hold them, and back by the time applied.
double d_load = 0, d_staged = 0;
int8_t small_value = 0;
uint8_t unsigned_value = 0;
int32_t wide_value = 0, eight_bit_in_wide = 0;
NvRouteEntry entries[2] = {};

// The last row covers both elements of entries through its count of 2. The two staged rows, one in
// .std and one in .sti, let the test tell the two apply passes apart.
constexpr StateSlot copy_rows[] = {
    std_slot(0, d_load, apply_load, "d_load"),
    std_slot(8, d_staged, apply_load_staged, "d_staged"),
    sti_slot(0, small_value, apply_load, "small_value"),
    sti_slot(4, unsigned_value, apply_load, "unsigned_value"),
    sti_slot(8, wide_value, apply_load_staged, "wide_value"),
    sti8_slot(12, eight_bit_in_wide, apply_load, "eight_bit_in_wide"),
    pzm_slot(0, entries[0], apply_load, "entries", 2),
};
const StateSlotTable copy_table{"one", copy_rows};

// Reads the full 32-bit cell, so a missing sign extension shows up; memcpy avoids any alignment
// demand on the byte buffer.
int32_t sti_at(const StateRecords& records, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, records.sti_bytes.data() + offset, sizeof v);
    return v;
}

// Gathers known values, checks the raw bytes, clears the variables and then applies the staged and
// load slots in separate passes.
TEST(StateSlots, GatherWritesTheFileFormAndApplyBringsItBack) {
    const StateSlotTable* const tables[] = {&copy_table};
    d_load = 1.5;
    d_staged = -2.25;
    small_value = -3;
    unsigned_value = 200;
    wide_value = 123456;
    eight_bit_in_wide = 0x1FE;  // only the low 8 bits are a value: -2
    entries[1] = {55452, 33100, 1, 2, 3, 4};
    StateRecords records;
    gather_state_slots(tables, records);

    double d = 0;
    std::memcpy(&d, records.std_bytes.data() + 8, sizeof d);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(sti_at(records, 0), -3);
    EXPECT_EQ(sti_at(records, 4), -56);  // 200 kept as 8 bits, sign-extended
    EXPECT_EQ(sti_at(records, 8), 123456);
    EXPECT_EQ(sti_at(records, 12), -2);
    NvRouteEntry e{};
    // The second array element lies one entry size after the first, which shows that the count is
    // followed and not just the first element copied.
    std::memcpy(&e, records.pzm_bytes.data() + sizeof(NvRouteEntry), sizeof e);
    EXPECT_EQ(e.lat, 55452);
    EXPECT_EQ(e.param4, 4);

    // Cleared so that a value seen later can only have come from the records.
    d_load = d_staged = 0;
    small_value = 0;
    unsigned_value = 0;
    wide_value = 0;
    eight_bit_in_wide = 0;
    entries[1] = {};
    apply_state_slots(tables, records, apply_staged);  // a frame of the staged restore
    // Load slots must stay at 0 in this pass, although the records already hold their values.
    EXPECT_EQ(d_load, 0);
    EXPECT_EQ(d_staged, -2.25);
    EXPECT_EQ(wide_value, 123456);
    EXPECT_EQ(small_value, 0);

    apply_state_slots(tables, records, apply_load);  // the load
    EXPECT_EQ(d_load, 1.5);
    EXPECT_EQ(small_value, -3);
    // The stored -56 becomes 200 again in an unsigned 8-bit variable, while 0x1FE comes back as -2
    // because its upper bits were never saved.
    EXPECT_EQ(unsigned_value, 200);
    EXPECT_EQ(eight_bit_in_wide, -2);
    EXPECT_EQ(entries[1].lon, 33100);
}

}  // namespace
