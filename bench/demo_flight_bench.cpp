// The demonstration flight as ./volmar demo flies it (the flight Sheremetyevo - Pulkovo, its card
// in the simulator folder that ./volmar demo laid out in build/demo/sim): volmar-host with both
// gauge modules, the flight model, every gauge of the panel configuration and every system
// running. One iteration flies the whole flight once, in a copy of that folder. Reported:
//   sim_s_per_wall_s          simulated seconds per wall second of the whole host
//   tick_us_<phase>           the main module's frame tick (the logic gauge's pre-update
//   tick_max_us_<phase>       service) on average and at its worst, per phase of the flight
//                             as the autopilot panel's lamps show it: ground, climb (airborne
//                             without NV-PB or approach), nvpb (bank channel on NV-PB),
//                             approach (localizer on the selector's APR)
//   tick_allocations          heap allocations inside the tick after its first 100 frames
// The replacement operators below pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include "core/host_tokens.h"
#include "standalone_host/host.h"
#include "standalone_host/mode_log.h"
#include "standalone_host/script.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/counting_new.h"

namespace fs = std::filesystem;
using namespace volmar_host;

namespace {

constexpr long ticks_before_counting = 100;  // start-up frames: the module's own start work
constexpr const char* logic_gauges[] = {"logic_started_in_2D", "logic_started_in_VC"};

enum Phase { ground, climb, nvpb, approach, phase_count };
constexpr const char* phase_names[phase_count] = {"ground", "climb", "nvpb", "approach"};

struct PhaseTimes {
    double total_s = 0.0, worst_s = 0.0;
    long frames = 0;
};

// The logic gauges' callbacks, timed: the host calls its own copy of each header, whose callback
// this bench replaces with timed_callback (the original kept here).
struct Timed {
    const GaugeHeader* header = nullptr;
    GaugeCallback original = nullptr;
};
Timed timed[2];
Host* flying = nullptr;
SauPanelReader panels;
PhaseTimes phases[phase_count];
long ticks = 0;

Phase phase_now() {
    double on_ground = 0;
    flying->world().token(60, on_ground);
    if (on_ground != 0) return ground;
    const SauPanelState s = panels.read(*flying);
    const auto lamps = static_cast<unsigned>(std::isfinite(s.lamps) ? s.lamps : 0);
    const auto channels = static_cast<unsigned>(std::isfinite(s.channels) ? s.channels : 0);
    const bool bank = (channels & (sau_channel_bit(sau_channel_row_bank, 0) | sau_channel_bit(sau_channel_row_bank, 1))) != 0;
    if (bank && (lamps & sau_lamp_goriz) && s.selector == 2) return nvpb;
    if (bank && (lamps & sau_lamp_goriz) && s.selector == 0) return approach;
    return climb;
}

void HOSTAPI timed_callback(GaugeHeader* header, int32_t service, uintptr_t argument) {
    for (const Timed& t : timed) {
        if (t.header != header) continue;
        if (service != GAUGE_SERVICE_PRE_UPDATE) {
            t.original(header, service, argument);
            return;
        }
        const bool counting = ++ticks > ticks_before_counting;
        volmar_test::counting.store(counting, std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        t.original(header, service, argument);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        volmar_test::counting.store(false, std::memory_order_relaxed);
        if (counting) {
            PhaseTimes& p = phases[phase_now()];
            p.total_s += s;
            p.worst_s = std::max(p.worst_s, s);
            ++p.frames;
        }
        return;
    }
}

void time_logic_gauges(Host& host) {
    size_t n = 0;
    for (const GaugeInstance& instance : host.instances()) {
        for (const char* name : logic_gauges) {
            if (n < 2 && instance.qualified.find(std::string("!") + name) != std::string::npos &&
                instance.header.callback != nullptr) {
                // The host's own copy of the header: the bench swaps its callback for the timed one.
                auto& header = const_cast<GaugeHeader&>(instance.header);
                timed[n++] = {&header, header.callback};
                header.callback = timed_callback;
            }
        }
    }
}

}  // namespace

static void BM_DemoFlight(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("volmar_demo_flight_bench_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "Documents", ec);
    if (!fs::exists(fs::path(VOLMAR_DEMO_SIM_ROOT) / "Gauges/pizma_cfg/pizma.txt", ec)) {
        state.SkipWithError("no card in " VOLMAR_DEMO_SIM_ROOT ": run ./volmar demo first");
        return;
    }
    fs::copy(VOLMAR_DEMO_SIM_ROOT, dir / "sim", fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        state.SkipWithError(("cannot copy the simulator folder: " + ec.message()).c_str());
        return;
    }
    // The recorder writes into the bench's own documents folder.
    ::setenv("XDG_DOCUMENTS_DIR", (dir / "Documents").c_str(), 1);
    // The recorder switched on, then the flight.
    Script scripts[2];
    std::vector<std::string> errors;
    if (!parse_script_file(VOLMAR_DEMO_SCRIPTS "/recorder_on.vhs", scripts[0], errors) ||
        !parse_script_file(VOLMAR_DEMO_SCRIPTS "/flight_svo_led.vhs", scripts[1], errors)) {
        state.SkipWithError(("the flight's scripts: " + (errors.empty() ? std::string() : errors[0])).c_str());
        return;
    }
    double simulated_s = 0.0, wall_s = 0.0;
    for (auto _ : state) {
        std::ostringstream log, out;
        HostOptions options;
        options.sim_root = (dir / "sim").string();
        Host host(options, volmar_world::make_flight_model_world(), log);
        if (!host.start()) {
            state.SkipWithError("the host did not start");
            return;
        }
        flying = &host;
        panels = SauPanelReader{};
        ticks = 0;  // each flight starts the module afresh
        time_logic_gauges(host);
        ScriptRunner runner(host, out, out);
        runner.set_progress(false);
        const auto start = std::chrono::steady_clock::now();
        for (const Script& script : scripts) runner.watch_events(script);
        for (const Script& script : scripts) runner.run(script);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        wall_s += s;
        simulated_s += host.world().simulation_time_s();
        if (runner.counters().expects_failed > 0) state.SkipWithError("the flight's expects failed");
        host.shutdown();
        flying = nullptr;
    }
    state.counters["sim_s_per_wall_s"] = simulated_s / std::max(wall_s, 1e-9);
    for (int p = 0; p < phase_count; ++p) {
        if (phases[p].frames == 0) continue;
        state.counters[std::string("tick_us_") + phase_names[p]] =
            phases[p].total_s / static_cast<double>(phases[p].frames) * 1e6;
        state.counters[std::string("tick_max_us_") + phase_names[p]] = phases[p].worst_s * 1e6;
    }
    state.counters["tick_allocations"] = static_cast<double>(volmar_test::allocations.load());
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DemoFlight)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
