// volmar-host: the project's own simulator host. Loads the gauge modules, serves their gauges,
// flies the aircraft in its world and runs scripts.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "standalone_host/host.h"
#include "standalone_host/recorder_plot.h"
#include "standalone_host/script.h"
#include "standalone_host/scripted_world.h"
#include "standalone_host/virtual_joysticks.h"
#ifdef VOLMAR_HAVE_FLIGHT_MODEL
#include "standalone_host/world/flight_model_world.h"
#endif

namespace fs = std::filesystem;
using namespace volmar_host;

namespace {

constexpr double default_run_s = 5.0;  // a run without script or length
constexpr const char* sim_copy_marker = ".volmar-sim-copy";

const char* const usage =
    "usage: volmar-host [--script FILE]... [--frames N | --seconds S] [--rate HZ] [--sim-root DIR]\n"
    "                   [--fresh-sim-root DIR] [--module PATH]... [--panel FILE] [--scenario FILE]\n"
    "                   [--world flight|scripted] [--track-log FILE] [--track-log-interval S]\n"
    "                   [--track-plot A,B] [--realtime]\n"
    "                   [--no-client] [--quiet] [--verbose] [--print-gauges] [--print-areas GAUGE]\n"
    "                   [--print-elements GAUGE]\n"
    "       volmar-host --plot-recorder FILE OUT.svg COLUMNS\n"
    "\n"
    "  --script FILE        run a script (repeatable; in order)\n"
    "  --frames N           run N frames (after the scripts)\n"
    "  --seconds S          run S simulated seconds (after the scripts)\n"
    "  --rate HZ            frames per second of simulated time (default 18)\n"
    "  --sim-root DIR       the simulator folder (default: the one the build prepares)\n"
    "  --fresh-sim-root DIR copy the simulator folder to DIR (replacing an earlier copy) and run there\n"
    "  --module PATH        load this gauge module (repeatable; default: every module in Gauges/)\n"
    "  --panel FILE         the panel configuration (default: the simulator folder's)\n"
    "  --scenario FILE      the world's starting state\n"
    "  --world NAME         flight (the flight model, when built) or scripted (quantities set by scripts)\n"
    "  --track-log FILE     the flight model's track log (CSV), with its plot beside it; after the\n"
    "                       world's columns come what the instruments show (agr72_bank_deg,\n"
    "                       agr72_pitch_deg, diss_w_kmh, diss_drift_deg) and what the autopilot\n"
    "                       is set to (sau_speed_set_kmh beside ias_kmh, pnp_track_set_deg,\n"
    "                       sau_altitude_held_m)\n"
    "  --track-log-interval S  seconds between the track log's rows (default 1)\n"
    "  --track-plot A,B     the plot also draws these two log columns over time (bank_deg,agr72_bank_deg)\n"
    "  --realtime           pace frames to the frame rate (default: as fast as possible)\n"
    "  --no-client          the client library refuses every connection\n"
    "  --quiet              no progress line\n"
    "  --verbose            list every gauge the panel names but no module has\n"
    "  --print-gauges       list the gauges of the current view and of every window with their places,\n"
    "                       after the first frame, and exit (no script runs)\n"
    "  --print-areas GAUGE  list a gauge's mouse areas (boxes, cursors, flags, tooltips) and exit\n"
    "  --print-elements GAUGE  list a gauge's elements (kinds, places, values now) and exit\n"
    "  --plot-recorder FILE OUT.svg COLUMNS\n"
    "                       plot columns of a flight data recorder file (comma-separated names,\n"
    "                       e.g. alt_bar,IAS) against el_time, and exit\n";

#ifndef VOLMAR_DEFAULT_SIM_ROOT
#define VOLMAR_DEFAULT_SIM_ROOT ""
#endif

bool number_arg(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Replaces dir with a copy of the simulator folder; refuses to replace a folder that is not an
// earlier copy (a mistyped path never loses a user's files).
bool fresh_copy(const std::string& from, const std::string& dir, std::string& error) {
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::exists(fs::path(dir) / sim_copy_marker, ec) && !fs::is_empty(dir, ec)) {
            error = dir + " exists and is not a copy made by --fresh-sim-root; not replaced";
            return false;
        }
        fs::remove_all(dir, ec);
    }
    // The copy makes the folder itself (an existing one is refused by some libraries).
    fs::create_directories(fs::absolute(dir, ec).parent_path(), ec);
    fs::copy(from, dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = "cannot copy " + from + " to " + dir + ": " + ec.message();
        return false;
    }
    std::FILE* marker = std::fopen((fs::path(dir) / sim_copy_marker).string().c_str(), "w");
    if (marker != nullptr) std::fclose(marker);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Messages on stderr and results on stdout keep their order when both go to one file.
    std::cout.setf(std::ios::unitbuf);
    HostOptions options;
    std::vector<std::string> scripts;
    std::string listings;  // print commands of the --print-* options
    std::string fresh_root, scenario, world_name, track_log, track_plot;
    double frames = -1, seconds = -1, track_log_interval_s = -1;
    bool realtime = false, quiet = false;
#ifdef VOLMAR_HAVE_FLIGHT_MODEL
    world_name = "flight";
#else
    world_name = "scripted";
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "volmar-host: " << arg << " needs a value\n" << usage;
                std::exit(2);
            }
            return argv[++i];
        };
        double number = 0;
        if (arg == "--plot-recorder") {
            if (i + 3 >= argc) {
                std::cerr << "volmar-host: --plot-recorder needs FILE OUT.svg COLUMNS\n" << usage;
                return 2;
            }
            return plot_recorder(argv[i + 1], argv[i + 2], argv[i + 3]);
        }
        if (arg == "--script") scripts.push_back(value());
        else if (arg == "--module") options.modules.push_back(value());
        else if (arg == "--sim-root") options.sim_root = value();
        else if (arg == "--fresh-sim-root") fresh_root = value();
        else if (arg == "--panel") options.panel_file = value();
        else if (arg == "--scenario") scenario = value();
        else if (arg == "--world") world_name = value();
        else if (arg == "--track-log") track_log = value();
        else if (arg == "--track-plot") track_plot = value();
        else if (arg == "--realtime") realtime = true;
        else if (arg == "--no-client") options.client_open_fails = true;
        else if (arg == "--quiet") quiet = true;
        else if (arg == "--verbose") options.verbose = true;
        else if (arg == "--print-gauges") listings += "print gauges\n";
        else if (arg == "--print-areas") listings += std::string("print areas ") + value() + "\n";
        else if (arg == "--print-elements") listings += std::string("print elements ") + value() + "\n";
        else if (arg == "--frames" || arg == "--seconds" || arg == "--rate") {
            const char* text = value();
            if (!number_arg(text, number) || number < 0 || (arg == "--rate" && number <= 0)) {
                std::cerr << "volmar-host: " << arg << " takes a positive number, not " << text << "\n";
                return 2;
            }
            (arg == "--frames" ? frames : arg == "--seconds" ? seconds : options.rate_hz) = number;
        } else if (arg == "--track-log-interval") {
            const char* text = value();
            if (!number_arg(text, track_log_interval_s) || track_log_interval_s <= 0) {
                std::cerr << "volmar-host: " << arg << " takes a positive number of seconds, not " << text << "\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "volmar-host: unknown option " << arg << "\n" << usage;
            return 2;
        }
    }
    if (frames >= 0 && seconds >= 0) {
        std::cerr << "volmar-host: give --frames or --seconds, not both\n";
        return 2;
    }
    if (world_name != "flight" && world_name != "scripted") {
        std::cerr << "volmar-host: --world is flight or scripted\n";
        return 2;
    }
#ifndef VOLMAR_HAVE_FLIGHT_MODEL
    if (world_name == "flight") {
        std::cerr << "volmar-host: this build has no flight model; use --world scripted\n";
        return 2;
    }
#endif

    // Every script is parsed before anything runs.
    std::vector<Script> parsed(scripts.size());
    std::vector<std::string> errors;
    for (size_t i = 0; i < scripts.size(); ++i) parse_script_file(scripts[i], parsed[i], errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        std::cerr << "volmar-host: " << errors.size() << " error(s) in the script(s); nothing was run\n";
        return 2;
    }

    if (options.sim_root.empty()) options.sim_root = VOLMAR_DEFAULT_SIM_ROOT;
    if (options.sim_root.empty()) options.sim_root = ".";
    if (!fresh_root.empty()) {
        std::string error;
        if (!fresh_copy(options.sim_root, fresh_root, error)) {
            std::cerr << "volmar-host: " << error << "\n";
            return 2;
        }
        options.sim_root = fresh_root;
    }

    std::unique_ptr<World> world;
#ifdef VOLMAR_HAVE_FLIGHT_MODEL
    if (world_name == "flight") {
        volmar_world::FlightModelOptions world_options;
        world_options.track_log_path = track_log;
        if (track_log_interval_s > 0) world_options.track_log_interval_s = track_log_interval_s;
        if (!track_plot.empty()) {
            const size_t comma = track_plot.find(',');
            if (comma == std::string::npos || comma == 0 || comma + 1 == track_plot.size()) {
                std::cerr << "volmar-host: --track-plot takes two column names joined by a comma, not " << track_plot << "\n";
                return 2;
            }
            world_options.track_plot_first = track_plot.substr(0, comma);
            world_options.track_plot_second = track_plot.substr(comma + 1);
        }
        world = volmar_world::make_flight_model_world(world_options);
    }
#endif
    if (!world) world = std::make_unique<ScriptedWorld>();

    // Controllers the scripts move are plugged in before the modules enumerate theirs.
    if (std::string error; !virtual_joysticks_attach(joysticks_used(parsed), error)) {
        std::cerr << "volmar-host: " << error << "\n";
        return 2;
    }
    Host host(options, std::move(world), std::cerr);
    if (!host.start()) return 2;
    {
        std::cout << "volmar-host: " << (world_name == "flight" ? "flight model" : "scripted world") << ", "
                  << host.options().rate_hz << " frames per second, simulator folder " << host.options().sim_root << "\n";
        for (const LoadedModule& m : host.modules()) {
            std::cout << "volmar-host: loaded " << m.name << " (" << m.gauges.size() << " gauges) from " << m.path << "\n";
        }
        size_t on = 0;
        for (size_t i = 0; i < host.instances().size(); ++i) on += host.on_screen(i);
        std::cout << "volmar-host: panel: " << host.instances().size() << " gauge instance(s) in " << host.windows().size()
                  << " panel(s) and window(s), " << on << " on screen in view " << host.view() << "\n";
    }
    if (!scenario.empty()) {
        std::string error;
        if (!host.world().load_scenario(scenario, error)) {
            std::cerr << "volmar-host: " << error << "\n";
            host.shutdown();
            return 2;
        }
    }

    if (!listings.empty()) {
        // One frame serves the panel once, so that the values listed are those it shows.
        Script listing;
        std::vector<std::string> listing_errors;
        if (!parse_script_text("frames 1\n" + listings, "", listing, listing_errors)) {
            for (const std::string& e : listing_errors) std::cerr << "volmar-host: " << e << "\n";
            host.shutdown();
            return 2;
        }
        ScriptRunner lister(host, std::cout, std::cerr);
        lister.set_progress(false);
        lister.run(listing);
        host.shutdown();
        return lister.counters().errors > 0 ? 1 : 0;
    }

    const auto wall_start = std::chrono::steady_clock::now();
    ScriptRunner runner(host, std::cout, std::cerr);
    runner.set_realtime(realtime);
    runner.set_progress(!quiet);
    // Values sent while one script runs may be asked about by a later one.
    for (const Script& script : parsed) runner.watch_events(script);
    for (const Script& script : parsed) runner.run(script);
    if (frames >= 0) runner.run_frames(static_cast<int64_t>(frames));
    else if (seconds >= 0) runner.run_frames(std::llround(seconds * host.options().rate_hz));
    else if (scripts.empty()) runner.run_frames(std::llround(default_run_s * host.options().rate_hz));
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

    const RunCounters& n = runner.counters();
    const int64_t frames_run = host.frame();
    const double simulated_s = host.world().simulation_time_s();
    const uint64_t events = host.events_sent();
    host.shutdown();
    // What the world received and did nothing with, so that a gap never goes unseen.
    if (std::vector<World::IgnoredEvent> ignored; host.world().events_not_acted_on(ignored)) {
        std::string line = "volmar-host: events not acted on:";
        if (ignored.empty()) line += " none";
        for (size_t i = 0; i < ignored.size(); ++i) {
            line += i == 0 ? " " : ", ";
            line += ignored[i].id == 0 ? std::string("others") : std::to_string(ignored[i].id);
            line += " x" + std::to_string(ignored[i].count);
        }
        std::cout << line << "\n";
    }
    for (const std::string& note : host.world().run_notes()) std::cout << "volmar-host: " << note << "\n";
    virtual_joysticks_detach();
    if (const std::string plot = host.world().track_plot_path(); !plot.empty()) {
        std::cout << "volmar-host: track plot written to " << plot << "\n";
    }
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "volmar-host: %lld frames, %.1f s simulated in %.2f s, %llu events sent, %lld expects passed, %lld failed%s\n",
                  static_cast<long long>(frames_run), simulated_s, wall_s, static_cast<unsigned long long>(events),
                  static_cast<long long>(n.expects_passed), static_cast<long long>(n.expects_failed),
                  n.errors > 0 ? (", " + std::to_string(n.errors) + " script error(s)").c_str() : "");
    std::cout << summary;
    if (host.stopped()) {
        std::cerr << "volmar-host: the run was stopped at frame " << frames_run << ": " << host.stop_reason() << "\n";
        return 1;
    }
    return n.expects_failed > 0 || n.errors > 0 ? 1 : 0;
}
