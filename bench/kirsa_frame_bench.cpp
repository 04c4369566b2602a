// Cost of one frame of the inertial unit while it navigates a leg: the frame step of Kirsa_SYS,
// the control-display unit's texts, the steering output and the check displays, all through
// the host's function table as the module runs them.
#include <benchmark/benchmark.h>

#include "core/host_abi.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "host_adapter/host_table_services.h"
#include "inertial_unit/control_display.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/kirsa_gauges.h"
#include "test_support/host_table.h"

namespace {

double token_values[1024];

void read_token(TokenVar* record) {
    record->value = record->id >= 0 && record->id < 1024 ? token_values[record->id] : 0.0;
}
// Key events are not kept: the frames run for as long as the benchmark wants.
void ignore_key_event(uint32_t, int32_t) {}

HostFunctionTable table = [] {
    HostFunctionTable t = test_support::make_host_table(test_support::HostExtensions::offered);
    t.entry[HOST_TOKEN_VAR_READ] = reinterpret_cast<void*>(read_token);
    t.entry[HOST_KEY_EVENT_SEND] = reinterpret_cast<void*>(ignore_key_event);
    t.entry[HOST_KEY_EVENT_POST] = reinterpret_cast<void*>(ignore_key_event);
    return t;
}();

void serve(GaugeHeader& g) {
    g.callback(&g, GAUGE_SERVICE_PRE_UPDATE, 0);
}

void BM_KirsaFrameNavigating(benchmark::State& state) {
    test_support::bind_host_table(table);
    kirsa::module_start();
    token_values[HOST_TOKEN_BUS_VOLTAGE] = 27.0;
    token_values[HOST_TOKEN_SIM_RATE] = 256.0;
    token_values[HOST_TOKEN_LATITUDE] = 50.0 / 8.998425275576774e-6;
    token_values[HOST_TOKEN_LONGITUDE] = 10.0 * 281474976710656.0 / 360.0;
    token_values[HOST_TOKEN_VELOCITY_NORTH] = 600.0 / 1.09728;
    token_values[HOST_TOKEN_VELOCITY_EAST] = 50.0 / 1.09728;
    kirsa::unit.mode_switch = 3;
    kirsa::unit.align_done = 1;
    kirsa::unit.present_lat = 50.0;
    kirsa::unit.present_lon = 10.0;
    kirsa::route.point[1] = {50.0, 10.0};
    kirsa::route.point[2] = {51.0, 11.0};
    kirsa::route.point[3] = {52.0, 11.0};
    kirsa::cdu.param_selector = 6;
    for (auto _ : state) {
        ++test_support::table_host().clock;
        token_values[HOST_TOKEN_SIM_TIME] += 1.0 / 18.0;
        serve(kirsa::gauge_header_Kirsa_SYS);
        serve(kirsa::gauge_header_Kirsa_UVI);
        serve(kirsa::gauge_header_Kirsa_PUR);
        serve(kirsa::gauge_header_Kirsa_def_AP_Key);
        serve(kirsa::gauge_header_Koord_i);
        serve(kirsa::gauge_header_Koord_s);
        serve(kirsa::gauge_header_DigTest);
        benchmark::DoNotOptimize(kirsa::published.lbu);
    }
    kirsa::module_stop();
    host_unbind();
}
BENCHMARK(BM_KirsaFrameNavigating);

}  // namespace

BENCHMARK_MAIN();
