// A test host for the inertial unit: panel services with tokens, published variables and key
// events, the frame clock, and helpers that run frames and click the gauges' mouse areas.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "inertial_unit/control_display.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/kirsa_gauges.h"
#include "platform/host_services.h"
#include "test_support/panel_double.h"

namespace kirsa_test {

class FakeHost : public test_support::PanelDouble {
public:
    void key_event_send(uint32_t id, int32_t value) override { sent.push_back({id, value}); }
    void var_publish(void* address, int32_t type, const char* name) override { published[name] = {address, type}; }
    void var_bind(TokenVar& record, const char* name) override {
        ++binds[name];
        auto it = published.find(name);
        record.pointer = it == published.end() ? nullptr : it->second.address;
    }
    void token_var_read(TokenVar& record) override {
        auto it = tokens.find(record.id);
        record.value = it == tokens.end() ? 0.0 : it->second;
    }
    void var_unpublish(const char* name) override { published.erase(name); }
    void key_event_post(uint32_t id, int32_t value) override { sent.push_back({id, value}); }

    struct Publication {
        void* address;
        int32_t type;
    };
    std::map<std::string, Publication> published;
    std::map<std::string, int> binds;
    std::map<int32_t, double> tokens;
    std::vector<std::pair<uint32_t, int32_t>> sent;
};

// The host's frame clock: microseconds, advanced by the rig.
inline int64_t clock_us = 0;
inline int64_t clock_now() { return clock_us; }
inline int64_t clock_frequency() { return 1000000; }
inline std::string program_file;
inline int32_t program_name(char* buffer, int32_t size) {
    if (program_file.empty() || static_cast<int32_t>(program_file.size()) + 1 > size) {
        return 0;
    }
    std::memcpy(buffer, program_file.c_str(), program_file.size() + 1);
    return static_cast<int32_t>(program_file.size());
}

// Keyboard hooks the module installs.
inline KeyboardHookProc installed_hook = nullptr;
inline intptr_t hook_set(int32_t, KeyboardHookProc proc) {
    installed_hook = proc;
    return 1;
}
inline int32_t hook_remove(intptr_t) {
    installed_hook = nullptr;
    return 1;
}
inline intptr_t hook_next(intptr_t, int32_t, uintptr_t, intptr_t) { return 0; }

inline constexpr int64_t frame_us = 55556;  // 18 frames per second
inline constexpr double frame_s = frame_us / 1e6;
inline constexpr double metres_per_lat_deg = 1.0 / 8.998425275576774e-6;
inline constexpr double lon_counts_per_deg = 281474976710656.0 / 360.0;
inline constexpr double fps_per_kmh = 1.0 / 1.09728;

// Keypad of Kirsa_UVI: the centre of each key.
struct KeyPos {
    int x, y;
};
inline KeyPos keypad(uint8_t key) {
    constexpr int cols[3] = {186, 244, 302};
    constexpr int rows[5] = {191, 249, 310, 372, 434};
    auto at = [&](int row, int col) { return KeyPos{cols[col] + 20, rows[row] + 20}; };
    if (key >= 1 && key <= 9) return at((key - 1) / 3, (key - 1) % 3);
    switch (key) {
        case 0: return at(3, 1);
        case kirsa::key_enter: return at(3, 0);
        case kirsa::key_clear: return at(3, 2);
        case kirsa::key_leg: return at(4, 1);
        case kirsa::key_hold: return at(4, 2);
        default: return {0, 0};
    }
}

class Rig {
public:
    explicit Rig(const std::string& sim_root = "") {
        panel_services = &host;
        clock_us = 1000000;
        installed_hook = nullptr;
        program_file = sim_root.empty() ? "" : sim_root + "/simulator";
        PlatformHostServices services{};
        services.counter_now = clock_now;
        services.counter_frequency = clock_frequency;
        services.program_file_name = program_name;
        services.hook_set = hook_set;
        services.hook_remove = hook_remove;
        services.hook_next = hook_next;
        platform_set_host_services(services);
        kirsa::module_start();
        for (GaugeHeader* g : gauges()) {
            for (int code : {GAUGE_SERVICE_INSTALL, GAUGE_SERVICE_INITIALIZE, GAUGE_SERVICE_CONNECT_TO_WINDOW}) {
                g->callback(g, code, 0);
            }
        }
        set_bus_volts(27.0);
        host.tokens[HOST_TOKEN_SIM_RATE] = 256.0;  // simulation rate 1
    }
    ~Rig() {
        for (GaugeHeader* g : gauges()) {
            g->callback(g, GAUGE_SERVICE_PRE_KILL, 0);
        }
        kirsa::module_stop();
        platform_set_host_services(PlatformHostServices{});
        panel_services = nullptr;
    }

    static std::vector<GaugeHeader*> gauges() {
        using namespace kirsa;
        return {&gauge_header_Kirsa_UVI,        &gauge_header_Kirsa_PUR, &gauge_header_Kirsa_SYS,
                &gauge_header_DigTest,          &gauge_header_Kirsa_def_AP_Key, &gauge_header_Koord_i,
                &gauge_header_Koord_s};
    }

    // One host frame: the clock and simulation time move on, every gauge gets service 6.
    void frame() {
        clock_us += frame_us;
        if (running) {
            host.tokens[HOST_TOKEN_SIM_TIME] += frame_s;
        }
        for (GaugeHeader* g : {&kirsa::gauge_header_Kirsa_SYS, &kirsa::gauge_header_Kirsa_UVI,
                               &kirsa::gauge_header_Kirsa_PUR, &kirsa::gauge_header_Kirsa_def_AP_Key,
                               &kirsa::gauge_header_Koord_i, &kirsa::gauge_header_Koord_s,
                               &kirsa::gauge_header_DigTest}) {
            g->callback(g, GAUGE_SERVICE_PRE_UPDATE, 0);
        }
        if (moving) {
            // The aircraft moves with its velocity over the frame.
            const double lat = true_lat();
            const double dn_km = vn_kmh * move_scale * frame_s / 3600.0;
            const double de_km = ve_kmh * move_scale * frame_s / 3600.0;
            set_position(lat + dn_km / 111.1306, true_lon() + de_km / (111.2418 * std::cos(lat * M_PI / 180.0)));
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void set_position(double lat, double lon) {
        host.tokens[HOST_TOKEN_LATITUDE] = lat * metres_per_lat_deg;
        host.tokens[HOST_TOKEN_LONGITUDE] = lon * lon_counts_per_deg;
    }
    double true_lat() const { return host.tokens.count(71) ? host.tokens.at(71) / metres_per_lat_deg : 0.0; }
    double true_lon() const { return host.tokens.count(72) ? host.tokens.at(72) / lon_counts_per_deg : 0.0; }
    void set_velocity_kmh(double north, double east) {
        vn_kmh = north;
        ve_kmh = east;
        host.tokens[HOST_TOKEN_VELOCITY_NORTH] = north * fps_per_kmh;
        host.tokens[HOST_TOKEN_VELOCITY_EAST] = east * fps_per_kmh;
    }
    void set_heading(double true_deg, double magnetic_deg) {
        host.tokens[HOST_TOKEN_TRUE_HEADING] = true_deg;
        host.tokens[HOST_TOKEN_MAGNETIC_HEADING] = magnetic_deg;
    }
    void set_bus_volts(double v) { host.tokens[HOST_TOKEN_BUS_VOLTAGE] = v; }
    void set_engines_percent(double p) {
        for (int t : {HOST_TOKEN_ENGINE1_RPM, HOST_TOKEN_ENGINE2_RPM, HOST_TOKEN_ENGINE3_RPM, HOST_TOKEN_ENGINE4_RPM}) {
            host.tokens[t] = p * 16384.0 / 100.0;
        }
    }

    // Clicks the innermost click area of the gauge that contains the point; fails the test when
    // no area covers it.
    void click(GaugeHeader& g, int x, int y, uint32_t flags = MOUSE_LEFTSINGLE) {
        for (const MouseArea* a = g.mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
            if (a->kind == MOUSE_AREA_CLICK && x >= a->x && x < a->x + a->width && y >= a->y &&
                y < a->y + a->height) {
                ASSERT_NE(a->handler.click, nullptr);
                PixelPoint p{x, y};
                a->handler.click(&p, flags);
                return;
            }
        }
        ADD_FAILURE() << "no click area of " << g.name << " at " << x << "," << y;
    }
    void key(uint8_t k) {
        const KeyPos p = keypad(k);
        click(kirsa::gauge_header_Kirsa_UVI, p.x, p.y);
    }
    // Keys typed on the gauge's keypad, each taken by the next frame.
    void type(std::initializer_list<int> keys) {
        for (int k : keys) {
            key(static_cast<uint8_t>(k));
            frame();
        }
    }
    void mode_up(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            click(kirsa::gauge_header_Kirsa_PUR, 320, 60);
            frame();
        }
    }
    void mode_down(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            click(kirsa::gauge_header_Kirsa_PUR, 290, 60);
            frame();
        }
    }
    void param(int position) {
        while (kirsa::cdu.param_selector < position) click(kirsa::gauge_header_Kirsa_UVI, 130, 450);
        while (kirsa::cdu.param_selector > position) click(kirsa::gauge_header_Kirsa_UVI, 100, 450);
    }
    void waypoint(int n) {
        while (kirsa::cdu.waypoint_selector < n) click(kirsa::gauge_header_Kirsa_UVI, 60, 260);
        while (kirsa::cdu.waypoint_selector > n) click(kirsa::gauge_header_Kirsa_UVI, 60, 310);
    }
    // A key of the computer's keyboard through the installed hook; returns whether it was
    // withheld from the simulator.
    bool keyboard(int scan, int repeat = 1, bool release = false) {
        if (installed_hook == nullptr) return false;
        intptr_t lparam = (static_cast<intptr_t>(scan) << 16) | repeat;
        if (release) lparam |= intptr_t{1} << 31;
        return installed_hook(0, 0, static_cast<uintptr_t>(lparam)) != 0;
    }

    std::string upper() const { return kirsa::cdu_display.upper; }
    std::string lower() const { return kirsa::cdu_display.lower; }

    // Power on, the switch to 2, the warm-up, a start position typed in: the unit aligning with
    // readiness 90. The true position is the start position.
    void start_alignment(double lat = 55.7533, double lon = 37.5083) {
        set_position(lat, lon);
        mode_up(2);
        frames(kirsa::warm_frames);
    }
    void enter_true_start_position() {
        param(2);
        click(kirsa::gauge_header_Kirsa_UVI, 50, 55);
        frame();
    }
    // Aligned quickly with the service button and navigating (switch at 3).
    void align_and_navigate(double lat, double lon) {
        start_alignment(lat, lon);
        enter_true_start_position();
        click(kirsa::gauge_header_Kirsa_UVI, 300, 140);  // countdown to 500
        frames(600);
        ASSERT_EQ(kirsa::unit.align_done, 1);
        mode_up(1);
        ASSERT_EQ(kirsa::unit.navigating, 1);
    }

    FakeHost host;
    bool running = true;
    bool moving = false;
    double move_scale = 1.0;  // the true motion against the velocity the host reports
    double vn_kmh = 0.0;
    double ve_kmh = 0.0;
};

// A scratch simulator folder with gauges/kirsa_cfg/kirsa_ppm.cfg holding `content` (spelled
// with the folder names given).
inline std::string make_sim_root(const std::string& name, const std::string& content,
                                 const std::string& gauges = "gauges", const std::string& cfg = "kirsa_cfg") {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kirsa_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / gauges / cfg);
    std::ofstream(root / gauges / cfg / "kirsa_ppm.cfg", std::ios::binary) << content;
    return root.string();
}

}  // namespace kirsa_test
