// The host's panel services over the flight-model world, for the tests that fly the module's
// laws in the world and hold their outputs against its truth: tokens and simulation variables
// come from the world (simulation variables in the world's own units, so only systems that read
// their units as the world gives them can use those), named variables are kept by name, key
// events reach the aircraft.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/panel_double.h"

namespace test_support {

class WorldPanel final : public PanelDouble {
public:
    explicit WorldPanel(volmar_world::FlightModelWorld& world) : world_(world) { panel_services = this; }
    ~WorldPanel() override { panel_services = nullptr; }
    WorldPanel(const WorldPanel&) = delete;
    WorldPanel& operator=(const WorldPanel&) = delete;

    // In the host's forms: an integer-coded token as a 32-bit integer in the low half of the
    // value field (the sensor layer reads those bits), the others as a double.
    void token_var_read(TokenVar& record) override {
        double v = 0.0;
        if (!world_.token(record.id, v)) v = 0.0;
        if (host_token_integer_coded(record.id)) {
            const double clamped = std::isfinite(v) ? std::clamp(v, -2147483648.0, 4294967295.0) : 0.0;
            const auto bits = static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int64_t>(clamped)));
            std::memcpy(&record.value, &bits, sizeof bits);
        } else {
            record.value = v;
        }
    }
    int32_t sim_var_lookup(const char* name) override { return world_.sim_var_id(name); }
    double sim_var_read(int32_t id, int32_t, int32_t index) override { return id >= 0 ? world_.sim_var(id, index) : 0.0; }
    void key_event_send(uint32_t id, int32_t value) override { world_.key_event(id, value); }
    void key_event_post(uint32_t id, int32_t value) override { world_.key_event(id, value); }

    int32_t named_var_find(const char* name) override {
        const auto it = ids_.find(name);
        return it == ids_.end() ? named_var_none : it->second;
    }
    int32_t named_var_create(const char* name) override {
        const auto id = static_cast<int32_t>(values_.size());
        ids_[name] = id;
        values_.push_back(0.0);
        return id;
    }
    double named_var_get(int32_t id) override { return valid(id) ? values_[static_cast<size_t>(id)] : 0.0; }
    void named_var_set(int32_t id, double value) override {
        if (valid(id)) values_[static_cast<size_t>(id)] = value;
    }
    double var(const std::string& name) const {
        const auto it = ids_.find(name);
        return it == ids_.end() ? 0.0 : values_[static_cast<size_t>(it->second)];
    }

private:
    bool valid(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < values_.size(); }

    volmar_world::FlightModelWorld& world_;
    std::map<std::string, int32_t> ids_;
    std::vector<double> values_;
};

}  // namespace test_support
