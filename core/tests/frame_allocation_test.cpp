// The frame path allocates nothing: after start, full frames (every slot, the sensor layer's
// reads, steering, spoilers and the client's writes included) make no heap allocation.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_list.h"
#include "core/lifecycle.h"
#include "core/flight_controls.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"
#include "instruments/aoa_indicator.h"
#include "core/keyboard_entry.h"
#include "nav_computer/pvi_panel.h"
#include "core/tests/fake_host.h"
#include "nav_computer/tests/nv_flying_route.h"

#include "crew/joystick.h"
#include "test_support/counting_new.h"

namespace {
using volmar_test::allocations;
using volmar_test::counting;
}  // namespace

// Frames after start, on the ground with the buses powered, the handle steering and the
// spoilers moving, and in the air, allocate nothing.
TEST(FrameAllocation, FramesAfterStartAllocateNothing) {
    FakeHost host;
    FakeSimClient::offer(host);
    power_all_buses(host);
    host.set_token(60, 1.0);
    for (int32_t gear : {332, 333, 334}) host.set_token(gear, 16383.0);
    host.set_var("spoil_tr_pos", 0.0);
    for (int32_t token : {1, 554, 604}) host.set_token(token, 0.0);  // the test's own writes below
    module_start();
    AZS_Nose_Gear_Contr = 255;
    GaugeHeader& gauge = gauge_header_logic_started_in_2D;
    gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);  // the fake's tables see every name once

    counting = true;
    for (int frame = 0; frame < 300; ++frame) {
        host.tokens[604] = frame * 0.05;
        host.tokens[554] = frame * 0.5;
        host.tokens[1] = frame / 3;
        nose_handle = (frame % 40) - 20;
        if (frame == 150) host.tokens[60] = 0.0;  // lift-off
        host.var_values[static_cast<size_t>(host.var_ids["spoil_tr_pos"])] = frame % 100;
        gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GE(frame_count, 301u);
    module_stop();
}

// The autopilot's laws with every one at work (approach, glide slope after capture, yaw damper,
// stabilizer trim, autothrottle; the modes set as the mode logic would) allocate nothing.
TEST(FrameAllocation, AutopilotWithEveryLawAllocatesNothing) {
    FakeHost host;
    FakeSimClient::offer(host);
    power_all_buses(host);
    for (int32_t token : {1, 604}) host.set_token(token, 0.0);  // the test's own writes below
    module_start();
    nav_key = 0;
    AZS_AT_Muft_1 = AZS_AT_Muft_2 = AZS_AT_Muft_3 = AZS_AT_Muft_4 = 1;
    ap_tick();  // the coefficient file's load, requested at start
    host.events.reserve(200 * 20);  // the fake's record of the events sent
    allocations = 0;
    counting = true;
    for (int frame = 1; frame < 200; ++frame) {
        host.tokens[604] = frame * 0.055;
        host.tokens[1] = frame;
        bank_main = pitch_main = yaw_main = aps_main = 1;
        ap_lat_mode = 4;
        ap_vert_mode = frame < 100 ? 2 : 5;
        ap_yaw_mode = at_mode = glide_captured = 1;
        sensor_update();
        ap_laws_frame();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(host.events.size(), 199u * 5);  // the laws did send their events
    module_stop();
}

// The gauges' own per-frame callbacks and the value and text callbacks of every element (lamp
// panels, COM digits, switch pictures, diagnostic strings, tooltip-free displays) allocate
// nothing either, whatever the host serves on a frame.
TEST(FrameAllocation, GaugeCallbacksAndElementValuesAllocateNothing) {
    FakeHost host;
    FakeSimClient::offer(host);
    power_all_buses(host);
    host.set_token(1, 0.0);  // the tick counter, moved below
    module_start();
    std::vector<GaugeHeader*> gauges;
    std::vector<const GaugeElement*> elements;
    std::vector<const GaugeElement*> pending;
#define VOLMAR_TEST_COLLECT(name) gauges.push_back(&gauge_header_##name);
    VOLMAR_GAUGE_LIST(VOLMAR_TEST_COLLECT)
#undef VOLMAR_TEST_COLLECT
    for (GaugeHeader* g : gauges) {
        pending.push_back(g->elements);
        while (!pending.empty()) {
            const GaugeElement* e = pending.back();
            pending.pop_back();
            if (e == nullptr) continue;
            elements.push_back(e);
            for (const GaugeElement* const* c = e->children; c != nullptr && *c != nullptr; ++c) pending.push_back(*c);
        }
    }
    auto serve_all = [&] {
        for (GaugeHeader* g : gauges) {
            if (g->callback == nullptr) continue;
            // The per-frame service and the drawing services (the service page draws there).
            for (int32_t service : {GAUGE_SERVICE_PRE_UPDATE, GAUGE_SERVICE_PRE_GENERATE, GAUGE_SERVICE_PRE_DRAW,
                                    GAUGE_SERVICE_POST_DRAW}) {
                g->callback(g, service, 0);
            }
        }
        double sum = 0;
        for (const GaugeElement* e : elements) {
            for (int32_t k = 0; k < e->value_count; ++k) {
                if (e->values[k].callback != nullptr) sum += e->values[k].callback(e);
            }
            if (e->text != nullptr) sum += e->text(e)[0];
        }
        return sum;
    };
    serve_all();  // the first frame may look names up

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 20; ++frame) {
        host.tokens[1] = frame;
        serve_all();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    module_stop();
}

// The NV working a route (homing, counting, the correction, the pattern table, the zones and the
// beacon advance on their ticks) and its input panel typed on allocate nothing either; only a
// card read asks for memory.
TEST(FrameAllocation, WorkingNvAllocatesNothing) {
    FakeHost host;
    FakeSimClient::offer(host);
    power_all_buses(host);
    host.set_token(1, 0.0);
    module_start();
    nv_fly_sample_route();
    azs200_pizma_cvm = 1;
    GaugeHeader& gauge = gauge_header_logic_started_in_2D;
    gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);

    counting = true;
    for (int frame = 0; frame < 400; ++frame) {
        host.tokens[1] = frame;
        // The crew types on the input panel meanwhile: parameters, entries, edits and enters.
        if (frame % 100 == 0) {
            panel_key_index = (frame / 100) * 3 % 13;
            panel_key_pressed = 1;
        } else if (frame % 50 == 1) {
            special_key_pressed[pvi_key_edit_a] = 1;
            special_key_pressed[pvi_key_edit_b] = 1;
        } else if (frame % 50 == 40) {
            special_key_pressed[pvi_key_enter] = 1;
        } else if (frame % 7 == 0) {
            digit_value = frame % 10;
            digit_pressed = 1;
        }
        gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);
        gauge_header_PizmaPultPPK.callback(&gauge_header_PizmaPultPPK, GAUGE_SERVICE_PRE_UPDATE, 0);
        gauge_header_PultPos.callback(&gauge_header_PultPos, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(nv_working, 1);
    EXPECT_EQ(nv_powered, 1);
    module_stop();
}

// With a controller attached, every channel and command bound and sounds playing, frames
// allocate nothing either.
TEST(FrameAllocation, ControllerAndSoundFramesAllocateNothing) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 8, 32, 2);
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    FakeHost host;
    FakeSimClient::offer(host);
    power_all_buses(host);
    for (int32_t token : {1, 604}) host.set_token(token, 0.0);  // the test's own writes below
    module_start();
    joy_load_request = 0;
    for (int n = 1; n <= joy_channel_count; ++n) {
        joy_channels[n].controller = 0;
        joy_channels[n].axis = n % 8;
    }
    for (int n = 1; n <= joy_command_count; ++n) {
        joy_commands[n].controller = 0;
        joy_commands[n].button = n < 32 ? n : 200 + (n % 8);
    }
    marker_flags[0] = 1;
    GaugeHeader& gauge = gauge_header_logic_started_in_2D;
    gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 100; ++frame) {
        host.tokens[1] = frame;
        host.tokens[604] = frame * 0.05;
        SDL_JoystickSetVirtualAxis(stick, frame % 8, static_cast<int16_t>(frame * 300 - 15000));
        SDL_JoystickSetVirtualButton(stick, frame % 32, static_cast<uint8_t>(frame % 2));
        SDL_JoystickSetVirtualHat(stick, 0, (frame % 3) == 0 ? SDL_HAT_RIGHT : SDL_HAT_CENTERED);
        gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    marker_flags[0] = 0;
    module_stop();
    SDL_JoystickClose(stick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
