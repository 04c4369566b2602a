// Simulated seconds per wall second of the embedded world alone: the flight model at its fixed
// step, the radios and the environment, driven at the host's 18 frames per second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

namespace {

constexpr double kFrameS = 1.0 / 18.0;
constexpr int kFramesPerIteration = 18 * 60;   // one simulated minute

void run_world(benchmark::State& state, const char* scenario) {
    volmar_world::FlightModelWorld world;
    std::string error;
    if (!world.load_scenario(volmar_world::default_data_folder() + "/" + scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double simulated = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerIteration; ++i) world.advance(kFrameS);
        simulated += kFramesPerIteration * kFrameS;
        double v = 0.0;
        world.token(HOST_TOKEN_LATITUDE, v);
        benchmark::DoNotOptimize(v);
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_WorldCruise(benchmark::State& state) { run_world(state, "demo_cruise.scn"); }
void BM_WorldOnGround(benchmark::State& state) { run_world(state, "takeoff_uuee.scn"); }

// The cost of one frame's reads of the host quantities (every token of the host's table and 30
// variables).
void BM_WorldFrameReads(benchmark::State& state) {
    volmar_world::FlightModelWorld world;
    const int32_t var = world.sim_var_id("FUEL TANK CENTER QUANTITY");
    for (auto _ : state) {
        double sum = 0.0, v = 0.0;
        for (const HostTokenInfo& t : host_token_table) {
            world.token(t.id, v);
            sum += v;
        }
        for (int r = 0; r < 30; ++r) sum += world.sim_var(var, 0);
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_WorldCruise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldOnGround)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrameReads);

// Start-up: reading the whole globe's aerodromes, runways and beacons with their indexes.
void BM_WorldDataLoad(benchmark::State& state) {
    for (auto _ : state) {
        volmar_world::WorldData data;
        std::string error;
        if (!data.load(volmar_world::default_world_data_path(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(data.beacons().size());
    }
}
BENCHMARK(BM_WorldDataLoad)->Unit(benchmark::kMillisecond);
