// The joystick channels and commands, read from SDL's virtual joysticks: the channel law, the
// events of the channels and commands, hats as button codes, a lost controller acquired again,
// joy.cfg (missing keys, bad values, the saved text), the service page, and no controller.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/sensor_layer.h"
#include "core/flight_controls.h"
#include "core/gauge_list.h"
#include "core/system_inputs.h"
#include "instruments/aoa_indicator.h"
#include "nav_computer/pvi_panel.h"
#include "core/tests/fake_host.h"
#include "crew/joystick.h"
#include "platform/game_controllers.h"

namespace fs = std::filesystem;

namespace {

// A virtual controller of SDL: attached before the module enumerates, moved by the test.
struct VirtualStick {
    int device = -1;
    SDL_Joystick* handle = nullptr;
    VirtualStick(int axes, int buttons, int hats) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, buttons, hats);
        handle = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    }
    ~VirtualStick() {
        if (handle != nullptr) SDL_JoystickClose(handle);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // The module's index of this controller.
    int index() const {
        ControllerGuid g{};
        const SDL_JoystickGUID sdl = SDL_JoystickGetGUID(handle);
        std::memcpy(g.bytes, sdl.data, sizeof g.bytes);
        return controller_find(g);
    }
    void axis(int a, int16_t v) { SDL_JoystickSetVirtualAxis(handle, a, v); }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(handle, b, down ? 1 : 0); }
    void hat(int h, uint8_t v) { SDL_JoystickSetVirtualHat(handle, h, v); }
};

struct JoystickFixture : testing::Test {
    FakeHost host;
    int32_t tick = 0;
    void start() {
        joystick_open();
        joystick_start();
        joy_load_request = 0;  // no joy.cfg: the defaults
    }
    void TearDown() override { joystick_release(); }
    void frame(bool advance_tick = true) {
        if (advance_tick) ++tick;
        sens_tick = tick;
        joystick_update();
    }
    std::vector<int32_t> values_of(uint32_t id) {
        std::vector<int32_t> v;
        for (const auto& e : host.events_of(id)) v.push_back(e.value);
        return v;
    }
};

}  // namespace

// The law: exponent 2 at half travel gives a quarter (sign kept), filter 100 freezes, filter 0
// passes z, gain 2 at full deflection is limited to 21300, the centre offsets.
TEST(JoyShape, ChannelLaw) {
    struct Case {
        double gain, centre, filter, exponent;
        int32_t inversion;
        double axis;
        double output;
    };
    for (const Case& c : {Case{1, 0, 0, 2.0, 1, -8191.5, 4095.75}, Case{1, 0, 0, 2.0, 1, 8191.5, -4095.75},
                          Case{2, 0, 0, 1.0, 1, -16383, 21300}, Case{2, 0, 0, 1.0, -1, -16383, -21300},
                          Case{1, 0.5, 0, 1.0, 1, 0, -8192}, Case{1, 0, 0, 1.0, 1, 1000, -1000}}) {
        JoyChannel ch;
        ch.gain = c.gain;
        ch.centre = c.centre;
        ch.filter = c.filter;
        ch.exponent = c.exponent;
        ch.inversion = c.inversion;
        EXPECT_NEAR(joy_shape(ch, c.axis), c.output, 1.0) << c.axis << " exp " << c.exponent;
    }
    JoyChannel frozen;
    frozen.filter = 100;
    joy_shape(frozen, -5000);
    EXPECT_EQ(frozen.output, 0.0);
    JoyChannel smooth;
    smooth.filter = 50;
    EXPECT_DOUBLE_EQ(joy_shape(smooth, -1000), 500.0);
    EXPECT_DOUBLE_EQ(joy_shape(smooth, -1000), 750.0);
}

// No controller: count 0, every channel and command disabled, nothing sent.
TEST_F(JoystickFixture, NoControllerSendsNothing) {
    start();
    ASSERT_EQ(controller_count(), 0);
    joy_channels[2].controller = 0;
    joy_commands[22].controller = 0;
    for (int i = 0; i < 20; ++i) frame();
    for (int n = 1; n <= joy_channel_count; ++n) EXPECT_EQ(joy_channels[n].enabled, 0) << n;
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(joy_axis_value(0, 0), 0.0);
    EXPECT_EQ(joy_button_state(0, 0), 0);
}

// Axes in −16383..+16383 drive the aileron, throttle and brake channels; a channel whose axis
// is out of range is disabled but keeps its configuration.
TEST_F(JoystickFixture, ChannelsSendTheirEvents) {
    VirtualStick stick(4, 8, 1);
    ASSERT_NE(stick.handle, nullptr) << SDL_GetError();
    start();
    const int c = stick.index();
    ASSERT_GE(c, 0);
    joy_channels[2].controller = c;  // ailerons from X
    joy_channels[2].axis = 0;
    joy_channels[4].controller = c;  // throttle 1 from Z
    joy_channels[4].axis = 2;
    joy_channels[9].controller = c;  // left brake from the axis the controller lacks
    joy_channels[9].axis = 7;
    stick.axis(0, -16384);   // half left
    stick.axis(2, 32767);    // lever fully back
    frame();
    EXPECT_NEAR(joy_axis_value(c, 0), -8191, 1);
    ASSERT_EQ(values_of(65695).size(), 1u);
    EXPECT_NEAR(values_of(65695)[0], 8191, 1);
    ASSERT_EQ(values_of(66420).size(), 1u);
    EXPECT_EQ(values_of(66420)[0], 16383);  // full travel of the lever
    EXPECT_EQ(joy_channels[9].enabled, 0);
    EXPECT_EQ(joy_channels[9].axis, 7);
    EXPECT_TRUE(values_of(66387).empty());

    host.events.clear();
    bank_main = 1;  // the bank channel holds the ailerons
    frame();
    EXPECT_TRUE(values_of(65695).empty());
    bank_main = 0;
}

// Buttons: a press sends once, a held command acts every frame; a hat pushed right is code 202
// of hat 1; the view returns two frames after the last look command in the 2D cockpit.
TEST_F(JoystickFixture, ButtonsAndHats) {
    VirtualStick stick(2, 4, 1);
    ASSERT_NE(stick.handle, nullptr) << SDL_GetError();
    start();
    const int c = stick.index();
    joy_commands[22].controller = c;  // FLAPS UP on button 1
    joy_commands[22].button = 1;
    joy_commands[19].controller = c;  // REVERS on the hat pushed right
    joy_commands[19].button = 202;
    joy_commands[12].controller = c;  // LOOK RIGHT on button 3
    joy_commands[12].button = 3;
    current_view = 1;

    stick.button(1, true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(values_of(65759).size(), 1u);
    stick.button(1, false);
    frame();
    stick.button(1, true);
    frame();
    EXPECT_EQ(values_of(65759).size(), 2u);

    stick.hat(0, SDL_HAT_RIGHT);
    frame();
    EXPECT_EQ(joy_hat_reading(c, 0), 9000);
    EXPECT_EQ(joy_button_state(c, 202), 1);
    EXPECT_EQ(joy_button_state(c, 200), 0);
    frame();
    EXPECT_EQ(values_of(65966).size(), 2u);
    stick.hat(0, SDL_HAT_CENTERED);
    frame();
    EXPECT_EQ(joy_button_state(c, 202), 0);
    EXPECT_EQ(values_of(65966).size(), 2u);

    stick.button(3, true);
    frame();
    frame();
    EXPECT_EQ(values_of(65672).size(), 2u);
    stick.button(3, false);
    frame();
    EXPECT_TRUE(values_of(66415).empty());
    frame();
    EXPECT_EQ(values_of(66415).size(), 1u);
}

// AP HEADING MINUS from 0.1° with factor 1 gives 359.9° after one tick; PLUS with >> steps 1°;
// nothing moves in frames without a new tick.
TEST_F(JoystickFixture, HeadingAndPitchSettings) {
    VirtualStick stick(0, 4, 0);
    start();
    const int c = stick.index();
    for (int n : {58, 59, 60, 62}) joy_commands[n].controller = c;
    joy_commands[58].button = 0;
    joy_commands[59].button = 1;
    joy_commands[60].button = 2;
    joy_commands[62].button = 3;
    heading_knob = 0.1;
    stick.button(2, true);
    frame();
    EXPECT_NEAR(heading_knob, 359.9, 1e-9);
    frame(false);
    EXPECT_NEAR(heading_knob, 359.9, 1e-9);
    stick.button(2, false);
    stick.button(0, true);
    stick.button(1, true);
    frame();
    EXPECT_NEAR(heading_knob, 0.9, 1e-9);
    stick.button(1, false);
    pitch_set = -19.995;
    ap_vert_mode = 2;
    stick.button(3, true);
    frame();
    EXPECT_DOUBLE_EQ(pitch_set, -20.0);
    EXPECT_EQ(ap_vert_mode, 1);
}

// A lost controller reads nothing held, is found again by its identifier when it comes back
// and is read again.
TEST_F(JoystickFixture, LostControllerIsAcquiredAgain) {
    auto stick = std::make_unique<VirtualStick>(2, 2, 0);
    start();
    const int c = stick->index();
    joy_commands[24].controller = c;  // GEAR_UP
    joy_commands[24].button = 0;
    stick->button(0, true);
    frame();
    EXPECT_EQ(joy_button_state(c, 0), 1);
    SDL_JoystickDetachVirtual(stick->device);
    frame();
    EXPECT_EQ(joy_button_state(c, 0), 0);
    auto again = std::make_unique<VirtualStick>(2, 2, 0);
    again->button(0, true);
    again->axis(1, 32767);
    frame();
    EXPECT_EQ(joy_button_state(c, 0), 1);
    EXPECT_NEAR(joy_axis_value(c, 1), 16383, 1);
    EXPECT_EQ(values_of(66079).size(), 2u);
}

// joy.cfg without InvKanal_3 loads every other key and reports status 0; values out of the
// page's ranges are brought into them; a saved file holds every key in the short text forms
// and loads back with status 36.
TEST_F(JoystickFixture, ConfigFile) {
    start();
    const fs::path dir = fs::temp_directory_path() / ("volmar_joy_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "joy.cfg";
    {
        std::ofstream out(file);
        out << "[joy_DI]\n";
        for (int n = 1; n <= joy_channel_count; ++n) {
            out << "JoyKanal_" << n << "=0\nAxesKanal_" << n << "=1\nKoefKanal_" << n << (n == 5 ? "=9999" : "=150")
                << "\nCenterKanal_" << n << "=-10\nFilterKanal_" << n << (n == 7 ? "=500" : "=20") << "\nLinearKanal_"
                << n << (n == 6 ? "=abc" : "=200") << "\n";
            if (n != 3) out << "InvKanal_" << n << "=-1\n";
        }
        for (int n = 1; n <= joy_command_count; ++n) out << "KeyJoy_" << n << "=0\nKeyButton_" << n << "=203\nSwitch_" << n << "=1\n";
        out << "dinp_trim_delta=30\n";
    }
    joy_config_load(file.c_str());
    EXPECT_EQ(joy_status, 0);
    EXPECT_EQ(joy_channels[3].inversion, 1);
    EXPECT_EQ(joy_channels[4].inversion, -1);
    EXPECT_DOUBLE_EQ(joy_channels[2].gain, 1.5);
    EXPECT_DOUBLE_EQ(joy_channels[2].centre, -0.1);
    EXPECT_DOUBLE_EQ(joy_channels[2].exponent, 2.0);
    EXPECT_EQ(joy_commands[63].button, 203);
    EXPECT_EQ(joy_commands[63].switch_mode, 1);
    EXPECT_EQ(joy_trim_delta, 30);
    EXPECT_DOUBLE_EQ(joy_channels[5].gain, 2.0);  // 9999 limited to 2.0
    EXPECT_DOUBLE_EQ(joy_channels[6].exponent, 1.0);
    EXPECT_DOUBLE_EQ(joy_channels[7].filter, 100.0);

    joy_config_save(file.c_str());
    EXPECT_EQ(joy_status, joy_status_complete);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* line : {"KoefKanal_2=150.", "CenterKanal_2=-10.", "InvKanal_3=1.", "JoyKanal_1=0.",
                             "KeyButton_63=203.", "dinp_trim_delta=30."}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    }
    joy_channels[2].gain = 1.0;
    joy_config_load(file.c_str());
    EXPECT_EQ(joy_status, joy_status_complete);
    EXPECT_DOUBLE_EQ(joy_channels[2].gain, 1.5);
    EXPECT_DOUBLE_EQ(joy_channels[5].gain, 2.0);
    fs::remove_all(dir);
}

// The service page: the button code steps through the buttons and then the directions of the
// controller's hats and wraps; the save button saves only with its cover open.
TEST_F(JoystickFixture, ServicePage) {
    VirtualStick stick(2, 3, 1);
    start();
    const int c = stick.index();
    joy_page_command = 5;
    joy_commands[5].controller = c;
    joy_commands[5].button = 2;
    const MouseArea* areas = gauge_header_JoyService.mouse_areas;
    // The areas of the button-code row: the first down and up arrows at its height.
    const MouseArea* down = nullptr;
    const MouseArea* up = nullptr;
    for (const MouseArea* a = areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind == MOUSE_AREA_CLICK && a->y == 20 + 11 * 30) (a->x < 100 ? down : up) = a;
    }
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    up->handler.click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(joy_commands[5].button, 200);
    for (int i = 0; i < 7; ++i) up->handler.click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(joy_commands[5].button, 207);
    up->handler.click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(joy_commands[5].button, 0);
    down->handler.click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(joy_commands[5].button, 207);
}

// The spoiler lever from its channel (fully out on the ground above 70 %), the nose-wheel
// handle limited to 65, and the differential brakes ramping the inner brake while the rudder is
// beyond half travel.
TEST_F(JoystickFixture, SpoilerNoseWheelAndDifferentialBrakes) {
    VirtualStick stick(4, 0, 0);
    start();
    const int c = stick.index();
    auto bind = [&](int channel, int axis) {
        joy_channels[channel].controller = c;
        joy_channels[channel].axis = axis;
    };
    bind(12, 0);  // spoilers
    bind(15, 1);  // nose wheel handle
    bind(3, 2);   // rudder
    bind(11, 3);  // brake lever, split by the rudder
    sens_on_ground = 1;
    stick.axis(0, 0);
    stick.axis(1, 32767);
    frame();
    EXPECT_NEAR(spoiler_lever, 50.0, 0.01);
    EXPECT_EQ(values_of(65786).back(), 5017);
    EXPECT_DOUBLE_EQ(nose_handle, 65.0);
    EXPECT_EQ(values_of(66387).back(), 0);
    EXPECT_EQ(values_of(66388).back(), 0);
    stick.axis(0, 32767);
    frame();
    EXPECT_NEAR(spoiler_lever, 100.0, 0.01);
    EXPECT_EQ(values_of(65786).back(), 10035);

    host.events.clear();
    stick.axis(2, -32768);  // rudder fully right of half travel: the right brake ramps on
    frame();
    frame(false);
    frame();
    EXPECT_EQ(values_of(66388), (std::vector<int32_t>{-910, -1820}));
    EXPECT_EQ(values_of(66387).size(), 3u);
    stick.axis(2, 0);
    frame();
    EXPECT_EQ(values_of(66388).back(), 0);
}

// STAB UP while held sends the trim percent × 163.84 + 33 (66 with flaps out), the wheel's trim
// switch shows up, and below −16.666 % the trim is sent to −2730.
TEST_F(JoystickFixture, StabilizerCommands) {
    VirtualStick stick(0, 2, 0);
    start();
    const int c = stick.index();
    joy_commands[1].controller = c;
    joy_commands[1].button = 0;
    host.set_sim("ELEVATOR TRIM PCT", 10.0);
    joystick_start();  // the variable's id, now that the host knows it
    joy_load_request = 0;
    joy_commands[1].controller = c;
    stick.button(0, true);
    frame();
    EXPECT_EQ(values_of(65706).back(), 1671);  // 10 × 163.84 + 33
    EXPECT_EQ(wheel_trim_switch_picture, 0);
    sens_flaps = 4000;
    frame();
    EXPECT_EQ(values_of(65706).back(), 1704);  // + 66
    stick.button(0, false);
    host.set_sim("ELEVATOR TRIM PCT", -20.0);
    host.events.clear();
    frame();
    EXPECT_EQ(wheel_trim_switch_picture, 1);
    EXPECT_EQ(values_of(65706), (std::vector<int32_t>{-2730}));
    sens_flaps = 0;
}
