// The start order and the frame order as the real routines: every entry of both tables is the
// routine of its place, so a step moved, dropped, doubled or swapped for another fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "autopilot/attitude_director.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/lifecycle.h"
#include "core/load_balance.h"
#include "core/power_supply.h"
#include "core/quick_start.h"
#include "core/spoiler_lever.h"
#include "crew/flight_recorder.h"
#include "crew/joystick.h"
#include "crew/sound.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/altimeter_uvo.h"
#include "instruments/aoa_indicator.h"
#include "instruments/course_indicator.h"
#include "instruments/gear_lamps.h"
#include "instruments/mach_meter.h"
#include "instruments/radio_altimeter.h"
#include "instruments/speed_indicator.h"
#include "instruments/throttle_position.h"
#include "instruments/turn_indicator.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/pvi_panel.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/rsbn.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "references/standby_horizon.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"

namespace {

using Routine = void (*)();

// The start routines in their order, with the two named variables after the standby horizon
// and after the angle-of-attack indicator.
constexpr Routine expected_start[] = {
    sensor_start,   verticals_start, joystick_start,  ap_start,        sound_start,     nav_link_start,
    radio_nav_start, rsbn_start,     recorder_start,  restore_start,   ikv_start,       fuel_start,
    load_balance_start, pkp_start,   pnp_start,       usim_start,      iku_start,       uvo_start,
    uvf_start,      agr72_start,     ensure_vr75_str, rv1_start,       ums_start,       auasp_start,
    ensure_rul_ind_pit_on, eup_start, ip33_start12,   ip33_start34,    sau_panels_start, pvi_start,
    spoiler_lever_start,
};

// The 38 steps of the frame.
constexpr Routine expected_frame[] = {
    quick_start_update, steering_and_annunciators, sensor_update, power_supply_update, verticals_tick,
    joystick_update,    ap_tick,          sound_update,     air_data_update,   nav_link_update,
    radio_nav_update,   rsbn_update,      recorder_update,  restore_update,    ikv_tick,
    nv_update,          fuel_tick,        load_balance_update, pkp_update,     pnp_update,
    usim_update,        iku_update,       uvo_update,       uvf_update,        agr72_update,
    publish_vr75_str,   rv1_update,       ums_update,       auasp_update,      publish_rul_ind_pit_on,
    eup_update,         ip33_update12,    ip33_update34,    sau_panels_update, pvi_update,
    spoiler_lever_update, gear_lamps_update, diss_indicator_update,
};

}  // namespace

TEST(LifecycleOrder, StartTableRunsTheStartRoutinesInTheirOrder) {
    ASSERT_EQ(start_routine_count, std::size(expected_start));
    for (size_t i = 0; i < start_routine_count; ++i) {
        EXPECT_EQ(start_routines[i].run, expected_start[i]) << "place " << i << ": " << start_routines[i].what;
    }
}

TEST(LifecycleOrder, FrameTableRunsTheFrameStepsInTheirOrder) {
    ASSERT_EQ(frame_step_count, std::size(expected_frame));
    for (size_t i = 0; i < frame_step_count; ++i) {
        EXPECT_EQ(frame_steps[i].run, expected_frame[i]) << "step " << i + 1 << ": " << frame_steps[i].what;
    }
}
