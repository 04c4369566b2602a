// volmar-host's host: loads gauge modules through their exported records, hands them the
// host's function table, keeps the host-wide registries, serves the gauges that are on screen
// every frame in the simulator's order of service codes, and runs the world.
//
// A frame:
//   1. the client library's queued messages are delivered (between gauge callbacks);
//   2. the key events sent since the last frame reach the aircraft, then the world advances
//      by the frame period times the simulation rate;
//   3. every gauge on screen (the panel of the current view, then the open windows in the
//      order of the panel configuration) gets pre-update (6), its update routine (the host
//      then asks every element of its tree for its values) and post-update (7), then the
//      services around generating (8, 9) and drawing (10, 11) its picture.
// Gauges are created when the panel is loaded, after the modules started: query (0, 1),
// install (2, 3), initialise (4, 5); a gauge is connected to its window (14) before the first
// frame its window is shown; at the end every gauge is disconnected (15) and killed (12, 13).
//
// Only one Host exists at a time: the function table's entries are plain C functions that
// reach the active host.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/host_abi.h"
#include "standalone_host/event_log.h"
#include "standalone_host/instrument_columns.h"
#include "standalone_host/keyboard.h"
#include "standalone_host/panel_config.h"
#include "standalone_host/sim_client.h"
#include "standalone_host/variables.h"
#include "standalone_host/world_interface.h"

namespace volmar_host {

inline constexpr double default_frame_rate_hz = 18.0;
inline constexpr int32_t view_2d_cockpit = 1;
inline constexpr int32_t view_virtual_cockpit = 2;

// Panel-window events: value = panel id.
inline constexpr uint32_t event_window_toggle = 66506;
inline constexpr uint32_t event_window_open = 66507;
inline constexpr uint32_t event_window_close = 66508;

struct HostOptions {
    std::string sim_root;                // the simulator folder
    std::string panel_file;              // empty: the default panel configuration of sim_root
    std::vector<std::string> modules;    // empty: every module in sim_root's Gauges folder
    double rate_hz = default_frame_rate_hz;
    bool client_open_fails = false;      // the client library refuses every connection
    bool verbose = false;
};

// The panel configuration file of a simulator folder.
std::string default_panel_file(const std::string& sim_root);
// The gauge modules of a simulator folder's Gauges folder, in name order.
std::vector<std::string> modules_in_sim_root(const std::string& sim_root);

struct LoadedModule {
    std::string path;
    std::string name;  // file name without extension
    void* handle = nullptr;
    ImportTableRecord* import_table = nullptr;
    ModuleLinkageHead* linkage = nullptr;
    std::vector<GaugeHeader*> gauges;
    const void* image_base = nullptr;  // for telling the module's addresses from others'
    bool started = false;
};

struct Box {
    bool whole = false;  // the whole gauge
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool contains(int32_t px, int32_t py) const {
        return whole || (px >= x && px < x + width && py >= y && py < y + height);
    }
};

struct MouseRegion {
    int32_t kind = 0;  // MOUSE_AREA_CLICK or MOUSE_AREA_TOOLTIP
    Box box;
    int32_t depth = 0;  // nesting level of groups
    uint32_t flags = 0;
    int32_t event_id = 0;  // click: event sent without handler; tooltip: argument count
    MouseHandler handler = nullptr;
    const char* format = nullptr;
    const TooltipArgFn* args = nullptr;
    int32_t order = 0;  // position in the list
    int32_t cursor = 0;  // MOUSE_CURSOR_* shown over the area
};

// What the host reads once from a gauge header: its elements in drawing order and its mouse
// list.
struct GaugeShape {
    std::vector<const GaugeElement*> elements;
    std::vector<MouseRegion> regions;
    std::vector<std::string> problems;
};

struct GaugeInstance {
    GaugeHeader header{};              // the instance's own copy of the module's header
    const GaugeHeader* original = nullptr;
    const GaugeShape* shape = nullptr;
    int32_t module = 0;
    size_t window = 0;
    std::string qualified;             // module!gauge
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<double> values;        // GAUGE_ELEMENT_MAX_VALUES per element, last frame's
    bool connected = false;
    bool updated = false;              // the element values were asked for this frame
};

struct PanelWindow {
    int32_t view = 0;
    int32_t id = 0;
    std::string name;
    bool open = false;
    std::vector<size_t> instances;
};

// "view 1 \"Main panel\"" or "window 240 \"AZS\"" (the name left out when the panel gives none).
std::string window_label(const PanelWindow& window);

class Host final : public SimClientHost {
public:
    Host(HostOptions options, std::unique_ptr<World> world, std::ostream& log);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads and starts the modules and loads the panel. False with the reasons on the log
    // when a module cannot be used (the host then holds nothing loaded).
    bool start();
    // Kills the gauges, stops the modules in reverse order and unloads them. Idempotent.
    void shutdown();
    // The aircraft reloaded, as the simulator does when it loads a flight: the gauges killed,
    // the modules stopped, unloaded, loaded and started again, the panel laid out anew. The
    // world flies on. False with the reasons on the log when a module cannot be used again.
    bool reload_aircraft();

    void run_frame();
    void run_frames(int64_t count);
    int64_t frame() const { return frame_; }
    // True once the world failed (see World::failed); no frame runs after it.
    bool stopped() const { return stopped_; }
    const std::string& stop_reason() const { return stop_reason_; }
    double frame_period_s() const { return 1.0 / options_.rate_hz; }
    // The frame clock the modules read as their high-resolution counter.
    int64_t counter_now() const;
    static constexpr int64_t counter_frequency = 1000000000;  // counts per second

    World& world() { return *world_; }
    const HostOptions& options() const { return options_; }
    std::ostream& log() { return log_; }
    const std::vector<LoadedModule>& modules() const { return modules_; }
    HostFunctionTable& table() { return table_; }

    // Tokens: a script's value wins over the world's until released (tokens below
    // token_slots; the world answers the others).
    static constexpr int32_t token_slots = 4096;
    double token_value(int32_t token_id) const;
    void set_token(int32_t token_id, double value);
    void release_token(int32_t token_id);
    void read_token(TokenVar& record) const;
    static bool integer_coded_token(int32_t token_id);

    // Simulation variables by host id; a variable the world does not know reads 0.
    int32_t sim_var_lookup(std::string_view name);
    double sim_var_read(int32_t variable, int32_t units, int32_t index);
    // A value in `units` (-1: the variable's own). A variable the world will not take is held
    // by the host until released.
    void set_sim_var(int32_t variable, int32_t index, double value, int32_t units);
    void release_sim_var(int32_t variable, int32_t index);
    const std::string& sim_var_name(int32_t variable) const;

    NamedVariables& named_variables() { return named_; }
    const NamedVariables& named_variables() const { return named_; }
    PublishedVariables& published() { return published_; }
    double named_get_in_units(int32_t id, int32_t units) const;
    void named_set_in_units(int32_t id, double value, int32_t units);

    // Key events from any source: logged, panel-window events act on the panel, the rest
    // reach the client library (which may mask them) and then the aircraft.
    void send_event(uint32_t event_id, int32_t value);
    EventLog& events() { return events_; }
    uint64_t events_sent() const { return events_.total(); }
    // Named simulator events: a name's event id (ids of the host's own table, or new ones).
    uint32_t sim_event_id(std::string_view name);
    std::string sim_event_name(uint32_t event_id) const;

    // Panel.
    int32_t view() const { return view_; }
    void set_view(int32_t view);
    PanelWindow* window_by_id(int32_t id);
    const std::vector<PanelWindow>& windows() const { return windows_; }
    bool set_window(int32_t id, int action);  // action: 0 close, 1 open, 2 toggle; false: unknown id
    const std::vector<GaugeInstance>& instances() const { return instances_; }
    bool on_screen(size_t instance) const;
    // Where the gauge of an instance is on the panel: every view and window that holds it and
    // whether each is shown ("view 1 \"Main\" (not shown), window 240 \"AZS\" (closed)").
    std::string holders(size_t instance) const;
    // "GAUGE is not on screen (...)" for an instance that is not served.
    std::string not_on_screen(size_t instance) const;
    // The gauges that the panel names but no loaded module has.
    const std::vector<std::string>& missing_gauges() const { return missing_gauges_; }

    // A gauge by "module!name" or by its name alone when one loaded module has it; the
    // instance on screen when there is one, else the first. False with the reason.
    bool find_gauge(std::string_view name, size_t& instance, std::string& error) const;
    // Mouse: calls the innermost click area at the point that takes the flags. False with the
    // reason when no area there does.
    bool click(size_t instance, int32_t x, int32_t y, uint32_t flags, std::string& error);
    bool tooltip(size_t instance, int32_t x, int32_t y, std::string& text, std::string& error) const;
    // A tooltip area's text now, formatted.
    std::string tooltip_text(const MouseRegion& region) const;
    // An element's values now (value callbacks and token sources), by position or by its place
    // in drawing order (1 = the root).
    bool element_at(size_t instance, int32_t x, int32_t y, const GaugeElement*& element, std::string& error) const;
    bool element_by_order(size_t instance, int32_t n, const GaugeElement*& element, std::string& error) const;
    double element_value(const GaugeElement& element, int32_t which = 0) const;
    std::string element_text(const GaugeElement& element) const;

    // Keyboard: delivers the key to the modules' hooks, and what none withheld to the
    // simulator's own key assignments.
    void key(int32_t scan_code, KeyAction action, int32_t repeat = 1);
    Keyboard& keyboard() { return keyboard_; }
    // What passed the hooks, for scripts: scan codes in order (bounded).
    uint64_t keys_passed() const { return keyboard_.passed_count(); }

    // Saved flights.
    std::string flights_folder() const;
    bool save_flight(const std::string& name, std::string& path, std::string& error);
    bool load_flight(const std::string& name, std::string& path, std::string& error);
    const std::string& loaded_flight() const { return loaded_flight_; }

    SimClientLibrary& client_library() { return client_; }
    // The simulator program's file name the modules are told (inside the simulator folder).
    const std::string& program_file() const { return program_file_; }

    // SimClientHost
    int32_t client_sim_var(std::string_view name) override;
    bool client_write_sim_var(int32_t variable, int32_t index, double value, int32_t units) override;
    uint32_t client_event_id(std::string_view name) override { return sim_event_id(name); }
    int32_t client_current_view() const override { return view_; }
    const std::string& client_loaded_flight() const override { return loaded_flight_; }

    // Entry points of the function table.
    void elements_update(const GaugeElement* list);
    void note_element_call() { ++element_calls_; }
    GaugeInstance* current_instance() { return current_; }

private:
    struct SimVar {
        std::string name;
        int32_t world_id = -1;
        int32_t base_units = -1;
        std::vector<std::pair<int32_t, double>> overrides;  // index, value in base units
        bool warned_units = false;
    };
    struct PendingEvent {
        uint32_t id;
        int32_t value;
    };
    // What the instruments show, for the world's track log.
    InstrumentColumns instruments_;
    double instrument_values_[InstrumentColumns::count] = {};

    bool load_module(const std::string& path);
    void unload_module(LoadedModule& module);
    void stop_modules();
    bool load_panel();
    const GaugeShape* shape_of(const GaugeHeader* header);
    void install_instance(GaugeInstance& instance);
    void rebuild_served();
    void serve(GaugeInstance& instance);
    void evaluate(GaugeInstance& instance);
    void call_gauge(GaugeInstance& instance, int32_t service);
    double sim_var_base(const SimVar& var, int32_t index) const;
    std::string flight_path(const std::string& name, std::string& error) const;
    void build_table();

    HostOptions options_;
    std::unique_ptr<World> world_;
    std::ostream& log_;
    HostFunctionTable table_{};
    SimClientLibrary client_;
    Keyboard keyboard_;
    NamedVariables named_;
    PublishedVariables published_;
    EventLog events_;

    std::vector<LoadedModule> modules_;
    std::vector<PanelWindow> windows_;
    std::vector<GaugeInstance> instances_;
    std::unordered_map<const GaugeHeader*, std::unique_ptr<GaugeShape>> shapes_;
    std::vector<std::string> missing_gauges_;
    std::vector<size_t> served_;
    bool served_dirty_ = true;
    GaugeInstance* current_ = nullptr;
    int32_t view_ = view_2d_cockpit;

    std::array<bool, token_slots> token_set_{};
    std::array<double, token_slots> token_values_{};

    std::vector<SimVar> sim_vars_;
    std::unordered_map<std::string, int32_t> sim_var_ids_;
    std::vector<PendingEvent> pending_events_;
    std::vector<PendingEvent> applying_events_;
    std::unordered_map<std::string, uint32_t> sim_event_ids_;
    uint32_t next_sim_event_id_;

    int64_t frame_ = 0;
    bool stopped_ = false;
    std::string stop_reason_;
    double simulation_rate_ = 1.0;
    uint64_t element_calls_ = 0;
    std::string loaded_flight_;
    std::string program_file_;
    bool started_ = false;
};

// The active host (the one whose table the modules hold), or null.
Host* active_host();

}  // namespace volmar_host
