// The host's panel services as a test double: every operation does nothing and reads give the
// answers of a host that knows nothing (tokens and variables 0, no named variable, no binding).
// A test derives from it and overrides what it needs to see or serve.
#pragma once

#include <cstdint>

#include "core/host_abi.h"
#include "core/panel_services.h"

namespace test_support {

class PanelDouble : public PanelServices {
public:
    void elements_query(const GaugeElement*) override {}
    void elements_install(const GaugeElement*, void*) override {}
    void elements_initialize(const GaugeElement*) override {}
    void elements_update(const GaugeElement*) override {}
    void elements_generate(const GaugeElement*, uint32_t) override {}
    void elements_plot(const GaugeElement*) override {}
    void elements_kill(const GaugeElement*) override {}

    void key_event_send(uint32_t, int32_t) override {}
    void var_publish(void*, int32_t, const char*) override {}
    void var_bind(TokenVar& record, const char*) override { record.pointer = nullptr; }
    void token_var_read(TokenVar& record) override { record.value = 0.0; }
    void var_unpublish(const char*) override {}

    int32_t named_var_find(const char*) override { return named_var_none; }
    int32_t named_var_create(const char*) override { return 0; }
    double named_var_get(int32_t) override { return 0.0; }
    double named_var_get_in_units(int32_t, int32_t) override { return 0.0; }
    void named_var_set(int32_t, double) override {}
    void named_var_set_in_units(int32_t, double, int32_t) override {}

    int32_t units_lookup(const char*) override { return 0; }
    int32_t sim_var_lookup(const char*) override { return 0; }
    double sim_var_read(int32_t, int32_t, int32_t) override { return 0.0; }

    void key_event_post(uint32_t, int32_t) override {}
};

}  // namespace test_support
