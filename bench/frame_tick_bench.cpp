// Cost of one full frame tick (all 38 steps, the empty slots included), of the gyro units with
// the service page's draw step, of the sensor layer's reads alone, of the NV's update while it
// flies a route and of the autopilot's tick on an approach with every channel engaged, through the host's function table as the simulator would call them.
#include <benchmark/benchmark.h>

#include "autopilot/ap_coefficients.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_list.h"
#include "core/host_abi.h"
#include "core/host_tokens.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "core/switch_states.h"
#include "nav_computer/tests/nv_flying_route.h"
#include "host_adapter/host_table_services.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "references/standby_horizon.h"
#include "systems/air_data.h"
#include "test_support/host_table.h"

namespace {

// The shared test host's table, with lookups that give each name its own id and reads that
// give every variable and token a value of its own.
int32_t next_lookup = 0;
int32_t lookup(const char*) { return next_lookup++; }
double read_sim(int32_t variable, int32_t, int32_t index) { return variable * 0.25 + index; }
double sim_time = 0.0;
void read_token(TokenVar* record) {
    record->value = record->id == HOST_TOKEN_SIM_TIME ? sim_time
                    : record->id == HOST_TOKEN_BUS_VOLTAGE || record->id == HOST_TOKEN_BATTERY_VOLTAGE ? 27.0
                                                                                                   : record->id * 0.5;
}
// Key events are not kept: the frames run for as long as the benchmark wants.
void ignore_key_event(uint32_t, int32_t) {}

HostFunctionTable table = [] {
    HostFunctionTable t = test_support::make_host_table(test_support::HostExtensions::none);
    t.entry[HOST_UNITS_LOOKUP] = reinterpret_cast<void*>(lookup);
    t.entry[HOST_SIM_VAR_LOOKUP] = reinterpret_cast<void*>(lookup);
    t.entry[HOST_SIM_VAR_READ] = reinterpret_cast<void*>(read_sim);
    t.entry[HOST_TOKEN_VAR_READ] = reinterpret_cast<void*>(read_token);
    t.entry[HOST_KEY_EVENT_SEND] = reinterpret_cast<void*>(ignore_key_event);
    t.entry[HOST_KEY_EVENT_POST] = reinterpret_cast<void*>(ignore_key_event);
    return t;
}();

void start_module() {
    test_support::bind_host_table(table);
    module_start();
}

// The gyro units' step with the three units operating and slaving, and the autopilot service
// page's draw step with no file request pending: their share of the frame.
void BM_GyroUnitsAndServicePage(benchmark::State& state) {
    start_module();
    GaugeHeader& gauge = gauge_header_logic_started_in_2D;
    for (int frame = 0; frame < 20; ++frame) {  // past the quick start: units aligned and operating
        sim_time += 0.055;
        gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    GaugeHeader& page = gauge_header_AP_Service;
    for (auto _ : state) {
        sim_time += 0.055;
        ++sens_tick;
        ikv_tick();
        page.callback(&page, GAUGE_SERVICE_PRE_DRAW, 0);
    }
    benchmark::DoNotOptimize(voted_heading);
    benchmark::DoNotOptimize(coef_loaded_mark_count);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_GyroUnitsAndServicePage);

// One frame as the host drives it: the logic gauge's pre-update service.
void BM_FrameTick(benchmark::State& state) {
    start_module();
    GaugeHeader& gauge = gauge_header_logic_started_in_2D;
    for (auto _ : state) {
        sim_time += 0.055;
        gauge.callback(&gauge, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    benchmark::DoNotOptimize(sens_long_accel);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_FrameTick);

// The sensor layer's reads and conversions alone (about 110 host reads).
void BM_SensorUpdate(benchmark::State& state) {
    start_module();
    for (auto _ : state) {
        sim_time += 0.055;
        sensor_update();
    }
    benchmark::DoNotOptimize(sens_latitude);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_SensorUpdate);

// The NV's update with a route being flown: homing on, counting, the correction running, the
// pattern table rebuilt; the card is not read.
void BM_NvUpdate(benchmark::State& state) {
    start_module();
    nv_fly_sample_route();
    for (auto _ : state) {
        sim_time += 0.055;
        sensor_update();
        nv_update();
    }
    benchmark::DoNotOptimize(nv_s);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_NvUpdate);

// The gyro verticals with the heading system, the standby horizon's publishing, the air data
// and Doppler computation and the Doppler indicator: their share of the frame.
void BM_VerticalsAndAirData(benchmark::State& state) {
    start_module();
    for (auto _ : state) {
        sim_time += 0.055;
        ++sens_tick;
        verticals_tick();
        air_data_update();
        agr72_update();
        diss_indicator_update();
    }
    benchmark::DoNotOptimize(tks_heading);
    benchmark::DoNotOptimize(diss_w);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_VerticalsAndAirData);

// The autopilot's tick with every channel engaged on an approach: localizer and glide slope,
// autothrottle, yaw damper and stabilizer trim (about a dozen key events a frame): its share
// of the frame.
void BM_AutopilotApproach(benchmark::State& state) {
    start_module();
    nav_key = 0;
    bank_main = pitch_main = yaw_main = aps_main = 1;
    AZS_AT_Muft_1 = AZS_AT_Muft_2 = AZS_AT_Muft_3 = AZS_AT_Muft_4 = 1;
    for (auto _ : state) {
        sim_time += 0.055;
        ++sens_tick;
        sensor_update();
        ap_lat_mode = 4;
        ap_vert_mode = 5;
        ap_yaw_mode = 1;
        at_mode = 1;
        glide_captured = 1;
        ap_tick();
    }
    benchmark::DoNotOptimize(elev_cmd);
    benchmark::DoNotOptimize(fd_pitch_bar);
    module_stop();
    host_unbind();
}
BENCHMARK(BM_AutopilotApproach);

}  // namespace

BENCHMARK_MAIN();
