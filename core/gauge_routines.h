// The seven standard routines that every gauge header carries: each forwards to the element
// operation of the host, applied to the element tree of the gauge it is called for.
#pragma once

#include "core/host_abi.h"

void HOSTAPI gauge_query(GaugeHeader* gauge);
void HOSTAPI gauge_install(GaugeHeader* gauge, void* resource);
void HOSTAPI gauge_initialize(GaugeHeader* gauge);
void HOSTAPI gauge_update(GaugeHeader* gauge);
void HOSTAPI gauge_generate(GaugeHeader* gauge, uint32_t phase);
void HOSTAPI gauge_plot(GaugeHeader* gauge);
void HOSTAPI gauge_kill(GaugeHeader* gauge);

// A gauge header with the standard routines.
constexpr GaugeHeader make_gauge_header(const char* name, const GaugeElement* elements, int32_t width_mm,
                                        const MouseArea* mouse_areas, GaugeCallback callback) {
    GaugeHeader h{};
    h.version = GAUGE_HEADER_VERSION;
    h.name = name;
    h.elements = elements;
    h.query = gauge_query;
    h.install = gauge_install;
    h.initialize = gauge_initialize;
    h.update = gauge_update;
    h.generate = gauge_generate;
    h.plot = gauge_plot;
    h.kill = gauge_kill;
    h.width_mm = width_mm;
    h.mouse_areas = mouse_areas;
    h.callback = callback;
    return h;
}
