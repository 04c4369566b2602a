// A working NV in the middle of a route: homing to point 1 with counting and a correction on
// RSBN beacon 71, near Sheremetyevo (aerodrome 62 is departure and destination). For the tests
// and benchmarks that want the whole update to run.
#pragma once

#include "nav_computer/card_reader_panel.h"
#include "nav_computer/nv_computer.h"

inline void nv_fly_sample_route() {
    nv_route[0] = {55452, 37305, 0, 0, 0, 0};
    nv_route[1] = {55582, 37249, 0, 0, 0, 0};
    nv_route[2] = {56300, 38100, 0, 0, 0, 0};
    nv_route[62] = {55580, 37250, 2450, 103, 71, 1049};
    nv_route[71] = {55520, 37260, 35, 0, 0, 0};
    nv_route[72] = {55600, 37600, 11330, 95, 0, 0};
    nv_first_point = 1;
    nv_last_point = 2;
    nv_dep_aerodrome = nv_dest_aerodrome = 62;
    nv_mode = 1;
    nv_working = nv_counting = nv_direct = nv_correction = 1;
    nv_active_point = 1;
    nv_corr_beacon = 71;
    nv_s = -50000.0;
}
