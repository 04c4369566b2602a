// A host for the radio sets' tests: the gauge test double with the ADF simulation variables
// served by name and index, every bus and breaker on, and helpers for the frame's radio steps.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/gauge_test_support.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"

namespace radio_test {

class RadioHost : public gauge_test::FakePanel {
public:
    int32_t sim_var_lookup(const char* name) override {
        auto [it, added] = var_ids.try_emplace(name, static_cast<int32_t>(var_ids.size()) + 1);
        return it->second;
    }
    double sim_var_read(int32_t variable, int32_t, int32_t index) override {
        auto it = sim_vars.find({variable, index});
        return it == sim_vars.end() ? 0.0 : it->second;
    }
    void set_sim_var(const std::string& name, int32_t index, double value) {
        sim_vars[{sim_var_lookup(name.c_str()), index}] = value;
    }
    // The events sent since the last call.
    std::vector<std::pair<uint32_t, int32_t>> take_events() {
        auto e = std::move(events);
        events.clear();
        return e;
    }
    std::map<std::string, int32_t> var_ids;
    std::map<std::pair<int32_t, int32_t>, double> sim_vars;
};

inline void power_everything() {
    bus27_main = bus27_backup = bus36_main = bus36_backup = bus115 = 1;
}

// The host's ADF receiver n tuned to the frequency in tenths of a kilohertz, in its BCD16 pair.
inline void serve_adf_frequency(RadioHost& host, int n, int32_t tenths_khz) {
    const int32_t khz = tenths_khz / 10;
    const int32_t a = (khz / 100 % 10) * 256 + (khz / 10 % 10) * 16 + khz % 10;
    const int32_t e = (khz / 1000) * 256 + tenths_khz % 10;
    host.set_sim_var("ADF ACTIVE FREQUENCY", n, a);
    host.set_sim_var("ADF EXT FREQUENCY", n, e);
}

}  // namespace radio_test
