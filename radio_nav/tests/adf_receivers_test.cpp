// The supplies of the radio sets, the ADF receivers' tuning codes and needles, the intercom's
// identification events and the ADF panels' knobs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "radio_nav/tests/radio_rig.h"

using namespace radio_test;

namespace {

// Each flag needs every one of its inputs; an "either" pair needs one of the two.
struct PowerCase {
    const char* flag;
    int32_t* value;
    std::vector<int32_t*> each;                   // each of these off switches the flag off
    std::vector<std::pair<int32_t*, int32_t*>> either;  // both of a pair off switch it off
};

TEST(RadioPower, EachFlagNeedsItsBreakersAndBuses) {
    const PowerCase cases[] = {
        {"adf1", &adf1_power, {&AZS27_ARK_1, &AZS115_ARK_1, &bus115}, {{&bus27_main, &bus27_backup}}},
        {"adf2", &adf2_power, {&AZS27_ARK_2, &AZS115_ARK_2, &bus115}, {{&bus27_main, &bus27_backup}}},
        {"kmp1", &kmp1_power, {&AZS27_KursMP_1, &bus27_main, &AZS36_KursMP_1, &bus36_main}, {}},
        {"kmp2", &kmp2_power, {&AZS27_KursMP_2, &bus27_backup, &AZS36_KursMP_2, &bus36_backup}, {}},
        {"rmi1", &rmi1_power, {&AZS27_RMI_1, &bus27_main}, {}},
        {"rmi2", &rmi2_power, {&AZS27_RMI_2, &bus27_backup}, {}},
        {"rsbn", &rsbn_power, {&AZS27_RSBN, &AZS36_RSBN, &AZS115_RSBN, &bus115},
         {{&bus27_main, &bus27_backup}, {&bus36_main, &bus36_backup}}},
        {"sd67", &sd67_power, {&AZS27_SD_67, &bus27_backup, &AZS36_SD_67, &bus36_backup}, {}},
        {"sdk67", &sdk67_power, {&AZS27_SDK_67, &bus27_main, &AZS36_SDK_67, &bus36_main}, {}},
    };
    for (const PowerCase& c : cases) {
        power_everything();
        radio_power_update();
        EXPECT_EQ(*c.value, 1) << c.flag << " with everything on (breakers start closed)";
        for (int32_t* input : c.each) {
            *input = 0;
            radio_power_update();
            EXPECT_EQ(*c.value, 0) << c.flag;
            *input = 1;
        }
        for (auto [a, b] : c.either) {
            *a = 0;
            radio_power_update();
            EXPECT_EQ(*c.value, 1) << c.flag << ": one of the pair is enough";
            *b = 0;
            radio_power_update();
            EXPECT_EQ(*c.value, 0) << c.flag;
            *a = *b = 1;
        }
    }
}

TEST(AdfReceivers, PresetFrequenciesAndHostCodes) {
    struct Case {
        AdfPreset preset;
        int32_t tenths_khz;
        uint32_t code;
    } cases[] = {
        {{3, 5, 0, 5, 5}, 3505, 0x03505000u},
        {{16, 9, 9, 95, 5}, 16995, 0x16995000u},
        {{14, 1, 4, 45, 5}, 14145, 0x14145000u},
        {{1, 0, 0, 0, 0}, 1000, 0x01000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adf_preset_tenths_khz(c.preset), c.tenths_khz);
        EXPECT_EQ(adf_preset_code(c.preset), c.code) << std::hex << c.code;
    }
    EXPECT_EQ(adf_host_tenths_khz(0x0350, 0x0105), 13505);  // 1350.5 kHz
    EXPECT_EQ(adf_host_tenths_khz(0x0338, 0x0000), 3380);
}

// The receiver is retuned on every update until the host reports the panel's frequency, with
// or without power.
TEST(AdfReceivers, TuningRepeatsUntilTheHostFollows) {
    RadioHost host;
    radio_nav_start();
    AZS27_ARK_1 = 0;  // tuning does not depend on power
    serve_adf_frequency(host, 1, 3380);
    serve_adf_frequency(host, 2, 8335);  // receiver 2 already on its preset 1
    for (int i = 0; i < 2; ++i) {
        host.events.clear();
        radio_nav_update();
        int sent_1 = 0, sent_2 = 0;
        for (auto [id, value] : host.events) {
            if (id == 66479) {
                ++sent_1;
                EXPECT_EQ(static_cast<uint32_t>(value), 0x14145000u);
            }
            sent_2 += id == 66556 ? 1 : 0;
        }
        EXPECT_EQ(sent_1, 1);
        EXPECT_EQ(sent_2, 0);
    }
    serve_adf_frequency(host, 1, 14145);
    host.events.clear();
    radio_nav_update();
    for (auto [id, value] : host.events) EXPECT_NE(id, 66479u);
    adf_preset_sel[1] = 1;  // preset 2: 370.0 kHz
    host.events.clear();
    radio_nav_update();
    bool retuned = false;
    for (auto [id, value] : host.events) retuned |= id == 66479 && static_cast<uint32_t>(value) == 0x03700000u;
    EXPECT_TRUE(retuned);
    AZS27_ARK_1 = 1;
    adf_preset_sel[1] = 0;
}

// From 170° toward −175°: the difference is taken across 180 as +15°, the step held at
// 25/18°, and the needle goes on through 180 to the negative side and settles at −175°.
TEST(AdfReceivers, NeedlePassesThrough180TheShortWay) {
    EXPECT_NEAR(needle_step(170.0, -175.0), 170.0 + 25.0 / 18.0, 1e-12);
    EXPECT_NEAR(needle_step(-170.0, 175.0), -170.0 - 25.0 / 18.0, 1e-12);
    EXPECT_NEAR(needle_step(10.0, 12.0), 10.2, 1e-12);
    double needle = 170.0;
    bool passed = false;
    for (int i = 0; i < 200; ++i) {
        const double next = needle_step(needle, -175.0);
        if (needle > 0 && next < 0) {
            passed = true;
            EXPECT_LT(next, -178.0) << "just past 180";
        } else {
            EXPECT_GE(next, needle) << "moving on the short way, step " << i;
        }
        needle = next;
    }
    EXPECT_TRUE(passed);
    EXPECT_NEAR(needle, -175.0, 1e-6);
}

// With a station the needle points at the host's bearing within the noise; without one it
// wanders by the noise law; off or unpowered it stays.
TEST(AdfReceivers, NeedleFollowsTheStationWandersWithoutAndFreezesOff) {
    RadioHost host;
    power_everything();
    radio_nav_start();
    adf_on[1] = adf_on[2] = 1;
    host.set_sim_var("ADF SIGNAL", 1, 5.0);
    host.set_sim_var("ADF RADIAL", 1, 40.0);
    for (int i = 0; i < 300; ++i) {
        sens_sim_time = i / 18.0;
        radio_nav_update();
    }
    EXPECT_NEAR(adf_needle[1], 40.0, 1.2) << "within the target noise of ±1°";
    // Receiver 2 has no station: each update adds the wander of the tick.
    sens_tick = 1000;
    const double before = adf_needle[2];
    radio_nav_update();
    const double n = 1000;
    const double w2 = 0.5 * (0.5 * (std::sin(n / 6) + 0.05) + 0.8 * (std::sin(n / 15) - 0.05) + 0.3 * std::sin(n / 132) +
                             0.3 * std::sin(n / 178));
    EXPECT_NEAR(adf_needle[2], before + w2, 1e-9);
    host.set_sim_var("ADF SIGNAL", 1, 1.0);  // a signal of 1 is no station
    adf_on[2] = 0;
    const double frozen = adf_needle[2];
    radio_nav_update();
    EXPECT_EQ(adf_needle[2], frozen);
    AZS115_ARK_1 = 0;
    const double frozen_1 = adf_needle[1];
    radio_nav_update();
    EXPECT_EQ(adf_needle[1], frozen_1);
    AZS115_ARK_1 = 1;
}

std::vector<uint32_t> ids(const std::vector<std::pair<uint32_t, int32_t>>& events) {
    std::vector<uint32_t> out;
    for (auto [id, value] : events) {
        if (id == 66479 || id == 66556 || id == 65708 || id == 65709) continue;  // tuning
        out.push_back(id);
        EXPECT_EQ(value, 0);
    }
    return out;
}

// The identification audio follows the selector and the two pointer keys, once per change.
TEST(AdfReceivers, IntercomSendsItsSequenceOncePerChange) {
    RadioHost host;
    radio_nav_start();
    radio_nav_update();
    EXPECT_EQ(ids(host.take_events()), (std::vector<uint32_t>{65832, 65834, 65836, 65833, 65835, 66557, 66463}))
        << "the first update sets the host to the panel (selector 2)";
    struct Case {
        int32_t selector, key1, key2;
        std::vector<uint32_t> sent;
    } cases[] = {
        {3, 1, 0, {65832, 65834, 65836, 65833, 65835, 66557}},
        {4, 1, 0, {65841, 65832, 65834, 65833, 65835, 66557}},
        {4, 0, 0, {65836, 65837, 65839, 65833, 65835, 66557}},
        {5, 0, 0, {65832, 65834, 65836, 66557, 65838, 65840}},
        {5, 0, 1, {65832, 65834, 65836, 66558, 65833, 65835}},
        {1, 0, 1, {65832, 65834, 65836, 65833, 65835, 66557, 66466}},
        {0, 0, 1, {65832, 65834, 65836, 65833, 65835, 66557, 66464}},
    };
    for (const Case& c : cases) {
        spu_selector = c.selector;
        ARK_VOR_1_Key = c.key1;
        ARK_VOR_2_Key = c.key2;
        radio_nav_update();
        EXPECT_EQ(ids(host.take_events()), c.sent) << "selector " << c.selector;
        radio_nav_update();
        EXPECT_TRUE(ids(host.take_events()).empty()) << "nothing more until the next change";
    }
}

TEST(AdfPanels, KnobsWrapAroundAndSwitchesToggle) {
    RadioHost host;
    struct Case {
        int32_t x, y;
        uint8_t AdfPreset::*knob;
        uint8_t from, to;
    } cases[] = {
        {112, 212, &AdfPreset::hundreds, 16, 1},  {50, 212, &AdfPreset::hundreds, 1, 16},
        {112, 212, &AdfPreset::hundreds, 9, 10},  {112, 235, &AdfPreset::tens, 9, 0},
        {50, 235, &AdfPreset::tens, 0, 9},        {112, 258, &AdfPreset::last, 95, 0},
        {50, 258, &AdfPreset::last, 0, 95},       {112, 258, &AdfPreset::last, 40, 45},
    };
    for (const char* gauge : {"ARK15_1_Pult", "ARK15_2_Pult"}) {
        const int r = gauge[6] - '0';
        for (const Case& c : cases) {
            for (int p = 0; p < adf_presets; ++p) {
                adf_preset[r][p].*c.knob = c.from;
                EXPECT_EQ(gauge_test::click(gauge, c.x + 186 * p, c.y, gauge_test::left), 1);
                EXPECT_EQ(adf_preset[r][p].*c.knob, c.to) << gauge << " preset " << p + 1 << " at " << c.x;
            }
        }
        EXPECT_EQ(adf_preset[r][0].units, 4);   // the drums of 45 after the last case
        EXPECT_EQ(adf_preset[r][0].tenths, 5);
        const int32_t sel = adf_preset_sel[r];
        gauge_test::click(gauge, 160, 125, gauge_test::left);
        EXPECT_NE(adf_preset_sel[r], sel);
        adf_on[r] = 0;
        gauge_test::click(gauge, 240, 70, gauge_test::left);
        EXPECT_EQ(adf_on[r], 1);
    }
}

// The receiver switch shows frame 26 when on; a preset lamp is lit while its preset is chosen
// and the receiver is powered and on.
TEST(AdfPanels, SwitchPicturesAndPresetLamps) {
    RadioHost host;
    power_everything();
    radio_power_update();
    const auto list = gauge_test::elements(gauge_test::find_gauge("ARK15_1_Pult"));
    const GaugeElement* receiver_switch = nullptr;
    std::vector<const GaugeElement*> lamps;
    for (const GaugeElement* e : list) {
        if (e->x == 237 && e->y == 66) receiver_switch = e;
        if (e->image_flags == gauge::image_lit) lamps.push_back(e);
    }
    ASSERT_NE(receiver_switch, nullptr);
    ASSERT_EQ(lamps.size(), 2u);
    adf_on[1] = 0;
    EXPECT_EQ(gauge_test::value(receiver_switch), 0.0);
    EXPECT_EQ(gauge_test::value(lamps[0]), gauge::hidden);
    adf_on[1] = 1;
    adf_preset_sel[1] = 0;
    EXPECT_EQ(gauge_test::value(receiver_switch), 26.0);
    EXPECT_EQ(gauge_test::value(lamps[0]), 0.0);
    EXPECT_EQ(gauge_test::value(lamps[1]), gauge::hidden);
    adf_preset_sel[1] = 1;
    EXPECT_EQ(gauge_test::value(lamps[0]), gauge::hidden);
    EXPECT_EQ(gauge_test::value(lamps[1]), 0.0);
    bus115 = 0;
    radio_power_update();
    EXPECT_EQ(gauge_test::value(lamps[1]), gauge::hidden);
}

TEST(AdfPanels, IntercomSelectorStopsAtItsEnds) {
    RadioHost host;
    spu_selector = 5;
    gauge_test::click("SPU", 70, 70, gauge_test::left);
    EXPECT_EQ(spu_selector, 5);
    for (int i = 0; i < 7; ++i) gauge_test::click("SPU", 25, 70, gauge_test::left);
    EXPECT_EQ(spu_selector, 0);
    gauge_test::click("SPU", 70, 70, gauge_test::left);
    EXPECT_EQ(spu_selector, 1);
    host.events.clear();
    gauge_test::click("SPU", 50, 155, gauge_test::left);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].first, 66371u);
}

}  // namespace
