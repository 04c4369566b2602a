// Test support for the gauge tables: a host double that records key events and serves tokens,
// and a click and an element walk that use a gauge's records the way a host does.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/gauge_list.h"
#include "core/host_abi.h"
#include "core/panel_services.h"
#include "test_support/panel_double.h"

namespace gauge_test {

class FakePanel : public test_support::PanelDouble {
public:
    FakePanel() { panel_services = this; }
    ~FakePanel() override { panel_services = nullptr; }

    void key_event_send(uint32_t id, int32_t value) override { events.emplace_back(id, value); }
    // Integer-coded tokens arrive in the low 32 bits, the others as doubles.
    void token_var_read(TokenVar& record) override {
        if (auto it = raw_tokens.find(record.id); it != raw_tokens.end()) {
            record.value = 0.0;
            std::memcpy(&record.value, &it->second, sizeof(int32_t));
        } else if (auto jt = tokens.find(record.id); jt != tokens.end()) {
            record.value = jt->second;
        } else {
            record.value = 0.0;
        }
    }
    void key_event_post(uint32_t id, int32_t value) override { events.emplace_back(id, value); }

    std::vector<std::pair<uint32_t, int32_t>> events;
    std::map<int32_t, double> tokens;
    std::map<int32_t, int32_t> raw_tokens;
};

struct NamedGauge {
    const char* name;
    GaugeHeader* header;
};

inline std::vector<NamedGauge> all_gauges() {
    std::vector<NamedGauge> list;
#define VOLMAR_TEST_GAUGE(name) list.push_back({#name, &gauge_header_##name});
    VOLMAR_GAUGE_LIST(VOLMAR_TEST_GAUGE)
#undef VOLMAR_TEST_GAUGE
    return list;
}

inline GaugeHeader* find_gauge(const std::string& name) {
    for (const NamedGauge& g : all_gauges()) {
        if (name == g.name) return g.header;
    }
    return nullptr;
}

inline bool inside(const MouseArea& a, int32_t x, int32_t y) {
    const bool whole = a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0;
    return whole || (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height);
}

// The first click area in list order that contains the point and takes one of the flags;
// calls its handler (or records the host event of an area without handler). Returns the
// handler's result, or -1 when no area took the click.
inline int32_t click(GaugeHeader* gauge, int32_t x, int32_t y, uint32_t flags, FakePanel* host = nullptr) {
    if (gauge == nullptr) return -1;
    for (const MouseArea* a = gauge->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind != MOUSE_AREA_CLICK || !inside(*a, x, y) || (a->mouse_flags & flags) == 0) continue;
        if (a->handler.click != nullptr) {
            const PixelPoint point{x, y};
            return a->handler.click(&point, flags);
        }
        if (host != nullptr && a->event_id != 0) host->events.emplace_back(static_cast<uint32_t>(a->event_id), 0);
        return 1;
    }
    return -1;
}

inline int32_t click(const std::string& name, int32_t x, int32_t y, uint32_t flags, FakePanel* host = nullptr) {
    return click(find_gauge(name), x, y, flags, host);
}

// The elements of a gauge's tree in drawing order (parent first, depth first).
inline void walk(const GaugeElement* e, std::vector<const GaugeElement*>& out) {
    if (e == nullptr) return;
    out.push_back(e);
    if (e->children != nullptr) {
        for (const GaugeElement* const* c = e->children; *c != nullptr; ++c) walk(*c, out);
    }
}
inline std::vector<const GaugeElement*> elements(GaugeHeader* gauge) {
    std::vector<const GaugeElement*> out;
    if (gauge != nullptr) walk(gauge->elements, out);
    return out;
}

// The first value of an element as the host reads it.
inline double value(const GaugeElement* e, int source = 0) {
    if (e == nullptr || source >= e->value_count) return 0;
    const GaugeValueSource& s = e->values[source];
    if (s.callback != nullptr) return s.callback(e);
    return 0;
}

// The value of the element at `index` in drawing order.
inline double element_value(const std::string& gauge, size_t index, int source = 0) {
    auto list = elements(find_gauge(gauge));
    return index < list.size() ? value(list[index], source) : -999;
}

inline void frame(const std::string& gauge) {
    GaugeHeader* g = find_gauge(gauge);
    if (g != nullptr && g->callback != nullptr) g->callback(g, GAUGE_SERVICE_PRE_UPDATE, 0);
}

inline constexpr uint32_t left = MOUSE_LEFTSINGLE;
inline constexpr uint32_t right = MOUSE_RIGHTSINGLE;
inline constexpr uint32_t release = MOUSE_LEFTRELEASE;

}  // namespace gauge_test
