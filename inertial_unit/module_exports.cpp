// The two records the host finds in the unit's module by name: ImportTable, whose slot the host
// fills with its function table before start, and Linkage with the start and stop routines and
// the seven gauge headers.
#include <cstddef>

#include "core/host_abi.h"
#include "host_adapter/module_linkage.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/kirsa_gauges.h"

#define KIRSA_EXPORT __attribute__((visibility("default")))

namespace {

constexpr int32_t kirsa_module_version = 0x800;

struct KirsaLinkage {
    ModuleLinkageHead head;
    GaugeHeader* gauges[kirsa::gauge_count + 1];  // null-terminated
};

void HOSTAPI linkage_start();
void HOSTAPI linkage_stop();

}  // namespace

extern "C" {

KIRSA_EXPORT ImportTableRecord ImportTable = {
    {IMPORT_MARKER_PANEL_SERVICES, nullptr},
    {0, nullptr},
};

KIRSA_EXPORT KirsaLinkage Linkage = {
    {LINKAGE_MODULE_ID, linkage_start, linkage_stop, 0, 0, kirsa_module_version},
    {&kirsa::gauge_header_Kirsa_UVI, &kirsa::gauge_header_Kirsa_PUR, &kirsa::gauge_header_Kirsa_SYS,
     &kirsa::gauge_header_DigTest, &kirsa::gauge_header_Kirsa_def_AP_Key, &kirsa::gauge_header_Koord_i,
     &kirsa::gauge_header_Koord_s, nullptr},
};

}  // extern "C"

static_assert(offsetof(KirsaLinkage, gauges) == sizeof(ModuleLinkageHead),
              "the gauge array follows the head of Linkage directly");

namespace {

void HOSTAPI linkage_start() { linkage_start_module(ImportTable, kirsa::module_start); }
void HOSTAPI linkage_stop() { linkage_stop_module(kirsa::module_stop); }

}  // namespace
