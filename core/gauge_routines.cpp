#include "core/gauge_routines.h"

#include "core/panel_services.h"

// The host calls these only between start and stop; a call outside that window does nothing.

void HOSTAPI gauge_query(GaugeHeader* gauge) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_query(gauge->elements);
    }
}
void HOSTAPI gauge_install(GaugeHeader* gauge, void* resource) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_install(gauge->elements, resource);
    }
}
void HOSTAPI gauge_initialize(GaugeHeader* gauge) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_initialize(gauge->elements);
    }
}
void HOSTAPI gauge_update(GaugeHeader* gauge) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_update(gauge->elements);
    }
}
void HOSTAPI gauge_generate(GaugeHeader* gauge, uint32_t phase) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_generate(gauge->elements, phase);
    }
}
void HOSTAPI gauge_plot(GaugeHeader* gauge) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_plot(gauge->elements);
    }
}
void HOSTAPI gauge_kill(GaugeHeader* gauge) {
    if (panel_services != nullptr && gauge != nullptr) {
        panel_services->elements_kill(gauge->elements);
    }
}
