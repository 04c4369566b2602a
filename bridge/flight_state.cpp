/*
 * Saves and restores the aircraft's state as three binary records kept beside a flight file.
 * Module tables tie variables to record slots; one pass copies variables into the shared record
 * buffers for a save, another copies them back after a load, and a separate check compares the
 * tables with the full layout. A load applies part of the slots at once, then per-frame updates
 * reapply staged slots and end with one final restore. Restore start must run before a load,
 * because it clears the flags the load sets.
 */
#include "bridge/flight_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "autopilot/attitude_director.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "autopilot/mode_logic.h"
#include "bridge/sim_client.h"
#include "core/altimeter_knobs.h"
#include "core/lifecycle.h"
#include "core/nose_wheel_steering.h"
#include "core/panel_services.h"
#include "core/quick_start.h"
#include "core/spoiler_lever.h"
#include "core/switch_states.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/course_indicator.h"
#include "instruments/radio_altimeter.h"
#include "nav_computer/card_reader_panel.h"
#include "nav_computer/pvi_panel.h"
#include "platform/file_replace.h"
#include "platform/file_system.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/rsbn.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"

namespace {

// Size of one route entry both in memory and in the record, so entries are copied byte for byte
// and any change to the struct changes the file format.
constexpr uint16_t route_entry_bytes = sizeof(NvRouteEntry);

// Every slot of the three records: record, byte offset, type, when applied, owner.
constexpr StateSlotLayout layout_rows[] = {
    {StateRecord::std, 56, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 64, SlotKind::f64, apply_load, "instruments"},
    {StateRecord::std, 72, SlotKind::f64, apply_load, "instruments"},
    {StateRecord::std, 80, SlotKind::f64, apply_load, "systems"},
    {StateRecord::std, 88, SlotKind::f64, apply_load, "instruments"},
    {StateRecord::std, 152, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 160, SlotKind::f64, apply_load, "core"},
    {StateRecord::std, 168, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 176, SlotKind::f64, apply_load, "reserved"},
    {StateRecord::std, 184, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 192, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 200, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 208, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 224, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 232, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 240, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 256, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 264, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 272, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 280, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 288, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 296, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 304, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 312, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 320, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 328, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 336, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 344, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 352, SlotKind::f64, apply_load, "reserved"},
    {StateRecord::std, 360, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 384, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 392, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 400, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 408, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 416, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 424, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 432, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 440, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 448, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 456, SlotKind::f64, apply_load, "reserved"},
    {StateRecord::std, 464, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::std, 472, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 480, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 488, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 496, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 512, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 520, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 528, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 536, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 544, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 552, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 560, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 568, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 576, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 640, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 648, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 656, SlotKind::f64, apply_load_staged, "references"},
    {StateRecord::std, 664, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 672, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 680, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 688, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 696, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 704, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 712, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 720, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 728, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 768, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 776, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 784, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 792, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 800, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 808, SlotKind::f64, apply_load_staged, "nav_computer"},
    {StateRecord::std, 872, SlotKind::f64, apply_load, "autopilot"},
    {StateRecord::sti, 0, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 4, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 8, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 12, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 16, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 20, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 24, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 28, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 32, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 36, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 40, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 44, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 48, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 52, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 56, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 60, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 64, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 68, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 72, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 76, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 80, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 84, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 88, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 92, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 96, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 100, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 104, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 108, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 112, SlotKind::i32, apply_load, "nav_computer"},
    {StateRecord::sti, 116, SlotKind::i32, apply_load, "core"},
    {StateRecord::sti, 120, SlotKind::i32, apply_load, "core"},
    {StateRecord::sti, 128, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 132, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 136, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 140, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 144, SlotKind::i8, apply_load, "reserved"},
    {StateRecord::sti, 148, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 152, SlotKind::i32, apply_load, "reserved"},
    {StateRecord::sti, 156, SlotKind::i32, apply_load, "reserved"},
    {StateRecord::sti, 160, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 164, SlotKind::i32, apply_load, "instruments"},
    {StateRecord::sti, 168, SlotKind::i32, apply_load, "instruments"},
    {StateRecord::sti, 172, SlotKind::i32, apply_load, "instruments"},
    {StateRecord::sti, 176, SlotKind::i32, apply_load, "instruments"},
    {StateRecord::sti, 180, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 184, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 188, SlotKind::i32, apply_load, "core"},
    {StateRecord::sti, 192, SlotKind::i8, apply_load, "core"},
    {StateRecord::sti, 196, SlotKind::i32, apply_load, "core"},
    {StateRecord::sti, 200, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 204, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 208, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 212, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 216, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 220, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 224, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 228, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 232, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 236, SlotKind::i32, apply_load, "reserved"},
    {StateRecord::sti, 240, SlotKind::i32, apply_load, "reserved"},
    {StateRecord::sti, 244, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 248, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 256, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 260, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 264, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 268, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 272, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 276, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 280, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 284, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 288, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 292, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 296, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 300, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 304, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 308, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 312, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 316, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 320, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 324, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 328, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 332, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 336, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 340, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 344, SlotKind::i32, apply_load_staged, "radio_nav"},
    {StateRecord::sti, 348, SlotKind::i32, apply_load, "reserved"},
    {StateRecord::sti, 372, SlotKind::i8, apply_load, "core"},
    {StateRecord::sti, 384, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 388, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 392, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 396, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 400, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 404, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 408, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 412, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 416, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 420, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 424, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 428, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 432, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 436, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 440, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 444, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 448, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 452, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 456, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 460, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 464, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 468, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 472, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 476, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 480, SlotKind::i32, apply_load, "autopilot"},
    {StateRecord::sti, 484, SlotKind::i32, apply_load, "autopilot"},
    {StateRecord::sti, 488, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 492, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 496, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 500, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 504, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 512, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 516, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 520, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 524, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 528, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 532, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 536, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 540, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 544, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 548, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 552, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 556, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 560, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 564, SlotKind::i8, apply_load, "autopilot"},
    {StateRecord::sti, 568, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 572, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 576, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 580, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 584, SlotKind::i32, apply_load_staged, "core"},
    {StateRecord::sti, 588, SlotKind::i32, apply_load_staged, "core"},
    {StateRecord::sti, 592, SlotKind::i32, apply_load_staged, "references"},
    {StateRecord::sti, 596, SlotKind::i8, apply_load, "references"},
    {StateRecord::sti, 600, SlotKind::i32, apply_load, "references"},
    {StateRecord::sti, 604, SlotKind::i32, apply_load, "references"},
    {StateRecord::sti, 608, SlotKind::i32, apply_load, "references"},
    {StateRecord::sti, 612, SlotKind::i8, apply_load, "core"},
    {StateRecord::sti, 616, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 620, SlotKind::i8, apply_load, "radio_nav"},
    {StateRecord::sti, 624, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 628, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 632, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 640, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 644, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 648, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 652, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 656, SlotKind::i32, apply_load, "radio_nav"},
    {StateRecord::sti, 660, SlotKind::i32, apply_load_staged, "autopilot"},
    {StateRecord::sti, 664, SlotKind::i32, apply_load_staged, "radio_nav"},
    {StateRecord::sti, 668, SlotKind::i32, apply_load_staged, "radio_nav"},
    {StateRecord::sti, 672, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 772, SlotKind::i32, apply_load_staged, "reserved"},
    {StateRecord::sti, 776, SlotKind::i8, apply_load, "nav_computer"},
    {StateRecord::sti, 780, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 784, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 788, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 792, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 796, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 800, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 804, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 808, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 812, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 816, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 820, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 824, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 828, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 832, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 836, SlotKind::i32, apply_load, "systems"},
    {StateRecord::sti, 840, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::sti, 844, SlotKind::i32, apply_load_staged, "nav_computer"},
    {StateRecord::pzm, 0, SlotKind::route_entry, apply_load, "nav_computer"},  // entries 0..91, nv_route
    {StateRecord::pzm, pzm_display_entry * route_entry_bytes, SlotKind::route_entry, apply_load, "nav_computer"},
};

// The route table fills the .pzm record's first 92 entries.
constexpr StateSlotLayout route_table_cells(size_t entry) {
    // Entry 0 starts at byte 0, entry 3 at 3 * route_entry_bytes. The cast holds only while the
    // last entry's offset fits in 16 bits.
    return {StateRecord::pzm, static_cast<uint16_t>(entry * route_entry_bytes), SlotKind::route_entry, apply_load,
            "nav_computer"};
}

// The module tables that are saved, restored and checked. A module's variables take part only when
// its table is listed here, and tables are applied in this order, so a variable claimed by two
// tables would end with the later one's value.
const StateSlotTable* const table_list[] = {
    &core_lifecycle_state_slots,
    &core_switch_state_slots,
    &spoiler_lever_state_slots,
    &autopilot_laws_state_slots,
    &control_panels_state_slots,
    &mode_logic_state_slots,
    &attitude_director_state_slots,
    &nv_computer_state_slots,
    &pvi_panel_state_slots,
    &card_reader_panel_state_slots,
    &adf_receivers_state_slots,
    &rsbn_state_slots,
    &kurs_mp_state_slots,
    &dme_state_slots,
    &nav_link_state_slots,
    &gyro_units_state_slots,
    &air_data_state_slots,
    &fuel_system_state_slots,
    &altimeter_uvf_state_slots,
    &radio_altimeter_state_slots,
    &course_indicator_state_slots,
};

// Bytes one element takes in the record, which is also the step between elements of an array row.
// An i8 slot still takes four bytes there, unlike the single byte its variable may take in memory.
size_t kind_bytes(SlotKind kind) {
    switch (kind) {
    case SlotKind::f64: return sizeof(double);
    case SlotKind::i32:
    case SlotKind::i8: return sizeof(int32_t);
    case SlotKind::route_entry: return route_entry_bytes;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so the compiler
    // can warn when a new kind is not handled.
    return 0;
}

// Whether a variable type may stand behind a slot kind. Only the i8 kind is flexible: its value is
// widened or narrowed on the way, so int8_t, uint8_t and int32_t variables all work, while the
// other kinds need the exact type.
bool fits(SlotKind kind, SlotVar var) {
    switch (kind) {
    case SlotKind::f64: return var == SlotVar::f64;
    case SlotKind::i32: return var == SlotVar::i32;
    case SlotKind::i8: return var == SlotVar::i8 || var == SlotVar::u8 || var == SlotVar::i32;
    case SlotKind::route_entry: return var == SlotVar::route_entry;
    }
    return false;
}

// Bytes one element takes in memory, the step through an array variable. It differs from
// kind_bytes for small types: three int8_t values lie at 0, 1 and 2 in memory but at 0, 4 and 8 in
// the record.
size_t var_bytes(SlotVar var) {
    switch (var) {
    case SlotVar::f64: return sizeof(double);
    case SlotVar::i32: return sizeof(int32_t);
    case SlotVar::i8: return sizeof(int8_t);
    case SlotVar::u8: return sizeof(uint8_t);
    case SlotVar::route_entry: return route_entry_bytes;
    }
    return 0;
}

// The text serves both as the label in check messages and as the suffix of the companion file, so
// changing it here changes which files are written and found.
const char* record_name(StateRecord record) {
    switch (record) {
    case StateRecord::std: return ".std";
    case StateRecord::sti: return ".sti";
    case StateRecord::pzm: return ".pzm";
    }
    return "?";
}

// A view into the record's own buffer, not a copy: writing through it changes the record. An
// unknown record gives an empty span, and callers that compare offsets with its size then copy
// nothing.
std::span<uint8_t> bytes_of(StateRecords& records, StateRecord record) {
    switch (record) {
    case StateRecord::std: return records.std_bytes;
    case StateRecord::sti: return records.sti_bytes;
    case StateRecord::pzm: return records.pzm_bytes;
    }
    return {};
}

// Position text for the check's messages, such as ".std 472". The longest case, a five-character
// prefix with twenty digits and the terminator, needs 26 characters and fits the buffer.
std::string where(StateRecord record, size_t offset) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %zu", record_name(record), offset);
    return text;
}

// One entry per 4 bytes of the three records: the cells of the check.
constexpr size_t cell_bytes = 4;
// Two parallel arrays indexed by cell number. A slot marks only the cell where it starts, so an
// f64 at .std 56 fills cell 14 and leaves cell 15 null, which exposes a row that points into the
// middle of a slot. The pointers refer to the caller's list of slots, which must outlive them and
// not move.
struct Cells {
    std::vector<const StateSlotLayout*> slot;  // the layout slot that starts here
    std::vector<std::string> claimant;         // who claims it
};
size_t cell_base(StateRecord record) {
    switch (record) {
    case StateRecord::std: return 0;
    case StateRecord::sti: return std_record_bytes / cell_bytes;
    case StateRecord::pzm: return (std_record_bytes + sti_record_bytes) / cell_bytes;
    }
    return 0;
}
size_t record_bytes(StateRecord record) {
    switch (record) {
    case StateRecord::std: return std_record_bytes;
    case StateRecord::sti: return sti_record_bytes;
    case StateRecord::pzm: return pzm_record_bytes;
    }
    return 0;
}
// The cell of a byte offset, or no cell when it lies outside the record or between cells.
bool cell_of(StateRecord record, size_t offset, size_t& cell) {
    // An offset such as 58 is refused because 58 % 4 is 2, and an offset equal to the record size
    // is already outside. On refusal the output cell is left unchanged, so the result must be
    // tested before the cell is used.
    if (offset % cell_bytes != 0 || offset >= record_bytes(record)) {
        return false;
    }
    // For example .std offset 56 is cell 0 + 14, and .sti offset 8 is std_record_bytes / 4 + 2.
    cell = cell_base(record) + offset / cell_bytes;
    return true;
}

// The slot's bytes in the record as the file holds them: f64 and route entries as they are,
// 32-bit integers little-endian, 8-bit values sign-extended.
void to_record(const StateSlot& row, size_t element, uint8_t* out) {
    // The source address advances by the variable's width in memory, while the caller has already
    // advanced the output by the slot's width in the record.
    const SlotKind kind = row.kind;
    const auto* var = static_cast<const uint8_t*>(row.variable) + element * var_bytes(row.var_type);
    if (kind == SlotKind::f64 || kind == SlotKind::route_entry) {
        std::memcpy(out, var, kind_bytes(kind));
        return;
    }
    // Starts at zero so that the one-byte types fill all four bytes of the slot, and so that a
    // type the switch does not handle writes zero instead of stale stack content.
    int32_t value = 0;
    switch (row.var_type) {
    case SlotVar::i32: std::memcpy(&value, var, sizeof value); break;
    case SlotVar::i8: value = *reinterpret_cast<const int8_t*>(var); break;
    case SlotVar::u8: value = *var; break;
    default: break;
    }
    // Only the low byte is kept and its sign is extended: a uint8_t of 200 is 0xC8, becomes -56
    // and is stored as FF FF FF C8. An int32_t variable behind such a slot loses everything above
    // its low byte.
    if (kind == SlotKind::i8) {
        value = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    }
    std::memcpy(out, &value, sizeof value);
}

// The reverse of to_record. A value that fails its test leaves the variable as it was, so one bad
// slot does not stop the rest of the restore; no failure is reported to the caller.
void from_record(const StateSlot& row, size_t element, const uint8_t* in) {
    const SlotKind kind = row.kind;
    auto* var = static_cast<uint8_t*>(row.variable) + element * var_bytes(row.var_type);
    if (kind == SlotKind::f64) {
        double value = 0.0;
        std::memcpy(&value, in, sizeof value);
        if (std::isfinite(value)) {  // a NaN or an infinity in a file keeps the variable's value
            std::memcpy(var, &value, sizeof value);
        }
        return;
    }
    // Route entries are taken as raw bytes, without the finite test or the row's range.
    if (kind == SlotKind::route_entry) {
        std::memcpy(var, in, kind_bytes(kind));
        return;
    }
    int32_t value = 0;
    std::memcpy(&value, in, sizeof value);
    // The upper three bytes of the slot are ignored: a stored 0x00000105 reads as 5, and
    // 0x000000C8 as -56.
    if (kind == SlotKind::i8) {
        value = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    }
    // The row's limits are inclusive and compared after the sign extension. A uint8_t variable
    // saved as 200 therefore comes back as -56 here, and its row must allow that value for it to
    // be restored.
    if (value < row.min || value > row.max) {
        return;
    }
    switch (row.var_type) {
    case SlotVar::i32: std::memcpy(var, &value, sizeof value); break;
    case SlotVar::i8: *reinterpret_cast<int8_t*>(var) = static_cast<int8_t>(value); break;
    case SlotVar::u8: *var = static_cast<uint8_t>(value); break;
    default: break;
    }
}

// Read-only twin of the function above. The constness of the records passed in picks the overload,
// which is how an apply gets cells it cannot write to.
std::span<const uint8_t> bytes_of(const StateRecords& records, StateRecord record) {
    switch (record) {
    case StateRecord::std: return records.std_bytes;
    case StateRecord::sti: return records.sti_bytes;
    case StateRecord::pzm: return records.pzm_bytes;
    }
    return {};
}

// Shared walk of gather and apply: calls copy once for each array element of each row, with the
// element's address in the record. Taking Records as a template parameter lets one loop serve both
// directions. Rows without a variable and elements that would run past the record are passed over
// silently; check_state_slots is what reports a missing variable.
template <typename Records, typename Copy>
void for_each_cell(std::span<const StateSlotTable* const> tables, Records& records, Copy copy) {
    for (const StateSlotTable* table : tables) {
        for (const StateSlot& row : table->rows) {
            const auto bytes = bytes_of(records, row.record);
            const size_t size = kind_bytes(row.kind);
            for (size_t i = 0; i < row.count; ++i) {
                // An i8 row at offset 260 with three elements uses 260, 264 and 268. The whole
                // element has to fit, so the end is compared with the record size and not only the
                // start.
                const size_t at = row.offset + i * size;
                if (row.variable != nullptr && at + size <= bytes.size()) {
                    copy(row, i, bytes.data() + at);
                }
            }
        }
    }
}

}  // namespace

// The one working copy of the records. Saves fill it, loads read files into it, and the staged
// frames and the final restore read it again without reopening the files. A gather writes only
// cells claimed by a table, so bytes no table claims go out as they last stood here.
StateRecords state_records;

// Views of the constant arrays above, so other files can pass the real layout and tables to the
// check or the copy functions without knowing their lengths.
const std::span<const StateSlotLayout> state_slot_layout = layout_rows;
const std::span<const StateSlotTable* const> state_slot_tables = table_list;

// Compares tables with layout in three steps: mark where each slot starts, let each table row
// claim its cells, then list the slots nobody claimed. Problems are collected rather than stopping
// the run, so one call shows them all. It reads only the descriptions and does not touch the
// variables or the records.
StateSlotReport check_state_slots(std::span<const StateSlotLayout> layout,
                                  std::span<const StateSlotTable* const> tables) {
    StateSlotReport report;
    // Every slot of the layout, the route table expanded to its entries.
    std::vector<StateSlotLayout> expanded;
    // One route row turns into nv_route_entries rows, so this room is enough to fill the list
    // without growing it.
    expanded.reserve(layout.size() + nv_route_entries);
    for (const StateSlotLayout& slot : layout) {
        // Only the row at .pzm offset 0 stands for the whole table. The display entry further on
        // has another offset and stays a single slot.
        if (slot.record == StateRecord::pzm && slot.offset == 0 && slot.kind == SlotKind::route_entry) {
            for (size_t e = 0; e < static_cast<size_t>(nv_route_entries); ++e) {
                expanded.push_back(route_table_cells(e));
            }
        } else {
            expanded.push_back(slot);
        }
    }
    // One cell for every four bytes of the three records together. The slot pointers stored below
    // point into the expanded list, so nothing may be added to that list from here on.
    const size_t cell_count = (std_record_bytes + sti_record_bytes + pzm_record_bytes) / cell_bytes;
    Cells cells{std::vector<const StateSlotLayout*>(cell_count, nullptr), std::vector<std::string>(cell_count)};
    for (const StateSlotLayout& slot : expanded) {
        size_t cell = 0;
        if (!cell_of(slot.record, slot.offset, cell)) {
            report.errors.push_back(where(slot.record, slot.offset) + ": outside its record");
        } else if (cells.slot[cell] != nullptr) {
            // The first slot at an offset keeps the cell; a later one is only reported, and rows
            // are compared with the first.
            report.errors.push_back(where(slot.record, slot.offset) + ": numbered twice in the layout");
        } else {
            cells.slot[cell] = &slot;
        }
    }
    for (const StateSlotTable* table : tables) {
        for (const StateSlot& row : table->rows) {
            const std::string who = std::string(table->owner) + " " + (row.name != nullptr ? row.name : "?");
            // A row without a variable or with no elements claims nothing, so the slots it was
            // meant for also appear in the unclaimed list.
            if (row.variable == nullptr || row.count == 0) {
                report.errors.push_back(who + ": no variable");
                continue;
            }
            for (size_t i = 0; i < row.count; ++i) {
                const size_t at = row.offset + i * kind_bytes(row.kind);
                const std::string here = where(row.record, at) + " (" + who + ")";
                size_t cell = 0;
                // The order matters: the cell number is valid only after cell_of succeeds. A null
                // slot covers both a gap in the layout and the second half of an f64.
                if (!cell_of(row.record, at, cell) || cells.slot[cell] == nullptr) {
                    report.errors.push_back(here + ": not a slot of the record");
                    continue;
                }
                const StateSlotLayout& slot = *cells.slot[cell];
                // A wrong owner, type or time does not end the loop for this element. Several
                // messages can come from one cell, and the cell still counts as claimed, so it is
                // not listed as unclaimed as well.
                if (std::strcmp(slot.owner, table->owner) != 0) {
                    report.errors.push_back(here + ": the slot belongs to " + slot.owner);
                }
                if (slot.kind != row.kind || !fits(row.kind, row.var_type)) {
                    report.errors.push_back(here + ": the variable's type does not fit the slot");
                }
                // The two masks must be identical. A row applied only at load does not match a
                // slot marked for load and staged frames.
                if (slot.applied != row.applied) {
                    report.errors.push_back(here + ": applied at another time than the slot");
                }
                // The first row to arrive keeps the claim, so the message names the row that came
                // earlier in table order.
                if (!cells.claimant[cell].empty()) {
                    report.errors.push_back(here + ": already claimed by " + cells.claimant[cell]);
                } else {
                    cells.claimant[cell] = who;
                }
            }
        }
    }
    for (const StateSlotLayout& slot : expanded) {
        size_t cell = 0;
        // Reserved slots may stay without a variable. The tests run from left to right, so the
        // claimant is looked up only with a valid cell.
        if (std::strcmp(slot.owner, "reserved") != 0 && cell_of(slot.record, slot.offset, cell) &&
            cells.claimant[cell].empty()) {
            report.unclaimed.push_back(where(slot.record, slot.offset) + " (" + slot.owner + ")");
        }
    }
    return report;
}

// Copies the current variables into the records. Called before a save, and usable with other
// tables and records than the global ones.
void gather_state_slots(std::span<const StateSlotTable* const> tables, StateRecords& records) {
    for_each_cell(tables, records, [](const StateSlot& row, size_t i, uint8_t* cell) { to_record(row, i, cell); });
}

// Copies back the rows whose applied mask shares a bit with when. It assumes completely filled
// records; the load path uses apply_filtered instead, which also respects how many bytes the file
// held.
void apply_state_slots(std::span<const StateSlotTable* const> tables, const StateRecords& records, uint8_t when) {
    for_each_cell(tables, records, [when](const StateSlot& row, size_t i, const uint8_t* cell) {
        if ((row.applied & when) != 0) {
            from_record(row, i, cell);
        }
    });
}

// --- The companion files and the restore --------------------------------------------------

int32_t state_loaded = 0;
// Set when a .std file opens and cleared on the last staged frame. While it is set, each update
// writes the staged slots again.
int32_t staged_restore = 0;
// Number of the current staged frame. It is raised before the frame's actions run, so the first
// update after a load works as frame 1.
uint8_t staged_frame = 0;
uint32_t flight_query_countdown = flight_query_start;
// Frames left until the final restore. The idle value has to lie outside 0 to
// final_countdown_frames, or the countdown would run without a loaded flight. After reaching 0 it
// stays there until restore_start sets it back to idle.
uint32_t final_countdown = final_countdown_idle;
int32_t final_restore_due = 0;

namespace {

// The order in which a save writes the files. A load has its own order, with the route first.
constexpr StateRecord records_in_file_order[] = {StateRecord::std, StateRecord::sti, StateRecord::pzm};

// Bytes of each record that the last file read held (0 when its file did not open): a slot
// beyond them is not applied, so a short file never restores what it does not hold.
size_t held_bytes[std::size(records_in_file_order)] = {};

// Indexed by the enumerator's number, so the three record enumerators must be numbered 0 to 2
// whatever the order of the list above.
size_t& held(StateRecord record) { return held_bytes[static_cast<size_t>(record)]; }

// Which slots one apply copies: by the time they are applied, and optionally only one record,
// a byte range of it, or every owner but one.
struct ApplyFilter {
    // A mask: a row passes when it shares at least one bit with it.
    uint8_t when = apply_load_staged;
    bool one_record = false;
    StateRecord record = StateRecord::std;
    // A half-open range tested against the start of each element: one that starts at from is
    // copied, one that starts at to is not. The defaults let every offset through.
    size_t from = 0;
    size_t to = SIZE_MAX;
    // Compared by text with the table's owner; null skips nobody.
    const char* skip_owner = nullptr;
};

// The restore's own apply, working on the global tables and records. A row must pass the owner,
// time and record tests, and then each of its elements is tested by position, so a range can cut
// through an array.
void apply_filtered(const ApplyFilter& f) {
    for (const StateSlotTable* table : state_slot_tables) {
        if (f.skip_owner != nullptr && std::strcmp(table->owner, f.skip_owner) == 0) {
            continue;
        }
        for (const StateSlot& row : table->rows) {
            if ((row.applied & f.when) == 0 || row.variable == nullptr || (f.one_record && row.record != f.record)) {
                continue;
            }
            const auto bytes = bytes_of(std::as_const(state_records), row.record);
            const size_t size = kind_bytes(row.kind);
            // With a .std file of 84 bytes the f64 at 72 ends at 80 and is applied, while the one
            // at 80 would need 88 bytes and is left out. A file that did not open has 0 held bytes
            // and so applies nothing.
            const size_t limit = std::min(held(row.record), bytes.size());
            for (size_t i = 0; i < row.count; ++i) {
                const size_t at = row.offset + i * size;
                if (at >= f.from && at < f.to && at + size <= limit) {
                    from_record(row, i, bytes.data() + at);
                }
            }
        }
    }
}

// Builds a filter for one record, by default over its whole length and for all owners.
ApplyFilter only(StateRecord record, uint8_t when, size_t from = 0, size_t to = SIZE_MAX) {
    ApplyFilter f;
    f.when = when;
    f.one_record = true;
    f.record = record;
    f.from = from;
    f.to = to;
    return f;
}

// The companion file name: the flight's full name with the suffix appended. False when it
// does not fit (such a file is neither written nor read).
constexpr size_t file_name_size = 4096;

// The buffer is emptied first because both calls append to it. A flight named "a.flt" gives
// "a.flt.std"; the flight's own extension stays. On false the buffer may hold a partial name and
// must not be used.
bool companion_name(const char* flight_file, StateRecord record, char (&out)[file_name_size]) {
    out[0] = '\0';
    return append_path(out, sizeof out, flight_file) && append_path(out, sizeof out, record_name(record));
}

// The record written beside the file and renamed over it (platform/file_replace); the previous
// file stays when any step fails.
bool write_whole(const char* name, std::span<const uint8_t> bytes) {
    // Finds the real spelling of the path before writing, so that the replacement lands on the
    // existing file where letter case matters.
    char resolved[file_name_size];
    if (!resolve_path_case(name, resolved, sizeof resolved)) {
        return false;
    }
    return replace_file_whole(resolved, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())) == 0;
}

// Reads as much of the record as the file holds; the rest of the record keeps its content.
// False when the file does not open.
bool read_record(const char* flight_file, StateRecord record) {
    // A failure before the read leaves the held count alone, which is why the load sets all three
    // counts to 0 first.
    char name[file_name_size];
    if (!companion_name(flight_file, record, name)) {
        return false;
    }
    FILE* f = open_file(name, "rb");
    if (f == nullptr) {
        return false;
    }
    const auto bytes = bytes_of(state_records, record);
    // The count read, not the record size, is what later applies trust. Bytes behind it still hold
    // earlier content and must not reach the variables. An empty file opens too: it gives true
    // with 0 held bytes.
    held(record) = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return true;
}

// The supply and panel state a restored cockpit presumes: the gyro units' and the punched-card
// computer's breakers closed, the heading-system panel working and the units aligned.
void power_restored_systems() {
    quick_start_close_breakers();
    quick_start_set_gyro_flags();
}

constexpr size_t slot_of_uvo_setting = 80;
// Half-open range: it takes in the .sti slots from 592 to 608 and stops before 612, which belongs
// to another owner.
constexpr size_t gyro_sti_from = 592, gyro_sti_to = 612;  // hemisphere, mode, the units' alignment
// Takes in the .std slots from 472 to 656; the navigation computer's slots begin at 664 and are
// left out.
constexpr size_t gyro_std_from = 472, gyro_std_to = 664;  // heading-system settings, units' state
constexpr int8_t realism_level_min = 1, realism_level_max = 2;

// One-off work tied to particular staged frames; other frames do nothing here. The breakers and
// integer slots, the gyro units' f64 slots and the closing work each hang on a frame number of
// their own.
void staged_frame_actions() {
    switch (staged_frame) {
    case staged_frame_breakers:
        // The same call was made at load. It comes before the slots here, so where both set the
        // same variable the saved value wins.
        power_restored_systems();
        apply_filtered(only(StateRecord::sti, apply_load_staged, gyro_sti_from, gyro_sti_to));
        break;
    case staged_frame_gyro_state:
        apply_filtered(only(StateRecord::std, apply_load_staged, gyro_std_from, gyro_std_to));
        break;
    case staged_frame_last:
        ikv_restart_clocks();
        kurs_mp_send_saved_frequencies();  // the restored panel frequencies go to the host
        // Ends the staged phase after this update. The caller still applies the staged slots once
        // more in the same frame, because it tested the flag before calling.
        staged_restore = 0;
        break;
    default:
        break;
    }
}

void final_restore() {
    send_key_event(event_view_return, 0.0);
    // Clearing both flags is what keeps the next update from running this again, since the
    // countdown itself remains at 0.
    final_restore_due = 0;
    state_loaded = 0;
    // The autopilot's, the radios' and the panels' staged slots once more; the NV has flown on.
    ApplyFilter f = only(StateRecord::sti, apply_staged);
    // Reapplying the navigation computer's slots here would put its progress back to the moment of
    // the save.
    f.skip_owner = "nav_computer";
    apply_filtered(f);
    restore_hold_flag = 1;
    restore_hold_count = restore_hold_start;
    spoiler_resend_flag = 1;
    // No crew request raised before the save acts on the restored autopilot.
    req_ap_on = 0;
    req_ap_off = 0;
    // The mode state is back: the stabilizer channel is released on both sets, and the laws'
    // previous-frame values follow the restored ones.
    sau_after_restore();
    // Has to follow the apply above: it takes the restored values as the previous frame's, so
    // calling it earlier would pick up the values from before the restore.
    ap_laws_after_restore();
}

}  // namespace

// True only when all three files were written. A null or empty name is refused before anything is
// gathered, so the records stay unchanged in that case.
bool flight_state_save(const char* flight_file) {
    if (flight_file == nullptr || flight_file[0] == '\0') {
        return false;
    }
    gather_state_slots(state_slot_tables, state_records);
    bool all = true;
    for (StateRecord record : records_in_file_order) {
        char name[file_name_size];
        // The running result stands last on purpose: with it in front, a failed .std would stop
        // .sti and .pzm from being written at all. Here each file is attempted, and one failure
        // still makes the result false.
        all = companion_name(flight_file, record, name) && write_whole(name, bytes_of(std::as_const(state_records), record)) && all;
    }
    return all;
}

// Restores what the companion files hold. Each file is independent: a missing one leaves its slots
// out and the others are still used. Only the .std file starts the staged frames and the final
// restore.
void flight_state_load(const char* flight_file) {
    if (flight_file == nullptr || flight_file[0] == '\0') {
        return;
    }
    for (StateRecord record : records_in_file_order) {
        // Forgets the sizes from an earlier flight. Without this, a missing file would let old
        // bytes in the records be applied as if they belonged to this one.
        held(record) = 0;
    }
    if (read_record(flight_file, StateRecord::pzm)) {
        apply_filtered(only(StateRecord::pzm, apply_load));
    }
    if (read_record(flight_file, StateRecord::std)) {
        state_loaded = 1;
        staged_restore = 1;
        staged_frame = 0;
        // Done before the slots are applied, so that saved values overwrite whatever the power-up
        // sets.
        power_restored_systems();
        apply_filtered(only(StateRecord::std, apply_load));
        // Needs at least 80 + 8 = 88 bytes, so a file that ends earlier sends no setting to the
        // host. The conversion goes from mmHg through millibars to the event's units; 760 mmHg is
        // about 1013.25 mbar before the last factor.
        if (held(StateRecord::std) >= slot_of_uvo_setting + sizeof(double)) {
            send_key_event(event_kohlsman_set, baro_setting_mmhg * mmhg_to_mbar * kohlsman_units_per_mbar);
        }
    } else {
        // Without a .std record there is no saved fuel to restore, so each wing tank gets the
        // standard fill, and the cleared flag keeps the final restore from running.
        state_loaded = 0;
        for (int32_t tank = 0; tank < wing_tank_count; ++tank) {
            set_tank_quantity(wing_tank_fill_pounds, tank);
        }
    }
    if (read_record(flight_file, StateRecord::sti)) {
        apply_filtered(only(StateRecord::sti, apply_load));
        // Keeps the level within 1 to 2 whatever the variable holds by now: 0 becomes 1, and 5
        // becomes 2.
        realism_level = std::clamp(realism_level, realism_level_min, realism_level_max);
        // The autopilot takes the restored selector, power switch and modes as they stand, not as
        // changes (which would drop the restored modes or start a mode's entry).
        sau_take_restored_switches();
        // Comes last, once the selector and modes are in place, because the laws copy restored
        // values as their previous frame.
        ap_laws_after_restore();
    }
}

// Returns the counters and flags to their starting point and leaves the records and held sizes as
// they are. Called after a load it would cancel that load's staged and final restore.
void restore_start() {
    flight_query_countdown = flight_query_start;
    final_countdown = final_countdown_idle;
    state_loaded = 0;
    staged_restore = 0;
    staged_frame = 0;
    final_restore_due = 0;
}

// One step of the restore, meant to be called once per frame. The two countdowns run first, then
// the staged work, then the final restore, so when both fall in one frame the final restore has
// the last word.
void restore_update() {
    if (flight_query_countdown > 0) {
        --flight_query_countdown;
        // Tested after the decrement, so the request goes out once: from a start of 4 the values
        // are 3, 2, 1, with the request on the third call, and the fourth call brings it to 0. A
        // start of 1 would skip the request.
        if (flight_query_countdown == 1) {
            request_flight_loaded();
        }
    }
    // Arming and the first decrement happen in the same call. With a count of 3 the values after
    // each call are 2, 1 and 0, and the final restore runs on the third.
    if (state_loaded != 0 && final_countdown == final_countdown_idle) {
        final_countdown = final_countdown_frames;
    }
    if (final_countdown >= 1 && final_countdown <= final_countdown_frames) {
        --final_countdown;
    }
    // True on every call once the countdown has ended, so the flag is raised again each frame. The
    // test of state_loaded further down is what limits the final restore to one run.
    if (final_countdown == 0) {
        final_restore_due = 1;
    }
    if (staged_restore != 0) {
        // Stops at the limit so that the 8-bit counter cannot wrap to 0 and repeat the early
        // frames' actions.
        if (staged_frame < staged_frame_limit) {
            ++staged_frame;
        }
        staged_frame_actions();
        // Follows the frame's actions so that saved values win over what they set. Only the time
        // is given, so all records and owners take part, and anything that changed a staged
        // variable since the last frame is overwritten.
        apply_filtered(ApplyFilter{apply_staged});
    }
    if (final_restore_due != 0 && state_loaded != 0) {
        final_restore();
    }
}
