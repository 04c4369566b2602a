/*
 * Runs gauge modules outside the simulator: it loads their libraries, hands each one a table of
 * callbacks, and steps a World and the gauges frame by frame. The callbacks are free functions
 * that find the Host through one file-wide pointer, set by the constructor and cleared by the
 * destructor. Events sent by keys, gauges or scripts queue up and reach the world at the start of
 * the next frame. Tokens and simulation variables are read from host-held overrides first, then
 * from the world. start() must come before gauges can run, and a saved flight is loaded by
 * restoring the world and overrides and then restarting the modules.
 */
#include "standalone_host/host.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/file_replace.h"
#include "platform/host_services.h"
#include "standalone_host/module_library.h"
#include "standalone_host/units.h"

namespace fs = std::filesystem;

namespace volmar_host {

namespace {

// The table's routines get no context argument, so they reach the host through this pointer. A
// Host constructed later takes it over; while it is null the routines do nothing or return zero or
// their "none" value.
Host* g_active = nullptr;

constexpr int32_t token_sim_rate = 336;
// A token value of 512 gives a rate of 2.0, and 128 gives 0.5.
constexpr double sim_rate_scale = 256.0;
// Reserved for both event queues. Swapping and clearing keep the capacity, so a frame allocates
// for events only when more than this many wait at once.
constexpr size_t event_queue_reserve = 4096;
constexpr int max_gauges_per_module = 4096;  // a Linkage without its null end is cut here
constexpr const char* program_name = "volmar-host";
constexpr const char* flights_folder_name = "Flights";
constexpr const char* default_flight_name = "DEFAULT.FLT";

// Tokens the host delivers as a 32-bit integer in the low half of the value field.
constexpr int32_t integer_tokens[] = {23, 24, 27, 42, 43, 51, 52, 870};

// The simulator's own key assignments that the host keeps (keys no hook withheld).
struct KeyAssignment {
    int32_t scan_code;
    uint32_t event;
};
// key() walks the whole table, so a scan code listed twice would send both of its events.
constexpr KeyAssignment key_assignments[] = {
    {82, sim_event_rudder_left},     // keypad 0
    {76, sim_event_rudder_center},   // keypad 5
    {83, sim_event_rudder_right},    // keypad point
    {53, sim_event_spoilers_toggle},  // slash
    {25, sim_event_pause_toggle},    // P
};

struct NamedEvent {
    const char* name;
    uint32_t id;
};
// The constructor copies these into sim_event_ids_. sim_event_id() looks names up trimmed and in
// upper case, so a name written here in lower case would never be found.
constexpr NamedEvent named_events[] = {
    {"RUDDER_LEFT", sim_event_rudder_left},
    {"RUDDER_CENTER", sim_event_rudder_center},
    {"RUDDER_RIGHT", sim_event_rudder_right},
    {"SPOILERS_TOGGLE", sim_event_spoilers_toggle},
    {"PAUSE_TOGGLE", sim_event_pause_toggle},
    {"AP_MASTER", sim_event_ap_master},
    {"AP_HDG_HOLD", sim_event_ap_hdg_hold},
    {"AP_ALT_HOLD", sim_event_ap_alt_hold},
    {"AP_ALT_VAR_SET_METRIC", sim_event_ap_alt_var_set_metric},
    {"AP_ALT_VAR_SET_ENGLISH", sim_event_ap_alt_var_set_english},
    {"AP_MAX_BANK_INC", sim_event_ap_max_bank_inc},
    {"AP_MAX_BANK_DEC", sim_event_ap_max_bank_dec},
    {"AUTOPILOT_OFF", sim_event_autopilot_off},
    {"AUTOPILOT_ON", sim_event_autopilot_on},
    {"HEADING_BUG_SET", sim_event_heading_bug_set},
};

// Gives the key form under which simulation variables and events are stored, so that " ap_master "
// and "AP_MASTER" are the same name. The casts to unsigned char are needed because the cctype
// functions are undefined for negative char values.
std::string upper_trimmed(std::string_view name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// dir/name, spelled as it exists when an entry matches without regard to case.
fs::path child_path(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // An exact match wins without a directory scan. Otherwise the first entry the iterator yields
    // that differs only in case is taken.
    if (fs::exists(dir / name, ec)) return dir / name;
    // With an error code, a directory that is missing or cannot be opened gives an empty range,
    // and the name is returned as it was given.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (iequals(entry.path().filename().string(), name)) return entry.path();
    }
    return dir / name;
}

// Resolves one path part at a time, so that each directory is searched under the spelling found
// for its parent. Empty parts are skipped: "a//b" resolves like "a/b".
fs::path resolve_relative(const fs::path& base, const std::string& relative) {
    fs::path p = base;
    std::istringstream parts(relative);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (!part.empty()) p = child_path(p, part);
    }
    return p;
}

const void* image_base_of(const void* address) { return module_library_base_of(address); }

// ---- the function table ---------------------------------------------------------------

void HOSTAPI e_elements_note(const GaugeElement*) {
    if (g_active) g_active->note_element_call();
}
void HOSTAPI e_elements_install(const GaugeElement*, void*) {
    if (g_active) g_active->note_element_call();
}
void HOSTAPI e_elements_generate(const GaugeElement*, uint32_t) {
    if (g_active) g_active->note_element_call();
}
void HOSTAPI e_elements_update(const GaugeElement* list) {
    if (g_active) g_active->elements_update(list);
}
// Serves both the send and the post slot of the table; either way send_event() decides what is
// handled at once and what waits for the next frame.
void HOSTAPI e_key_event_send(uint32_t event_id, int32_t value) {
    if (g_active) g_active->send_event(event_id, value);
}
// The address is kept, not its contents, so it must stay valid until the name is unpublished.
// unload_module() withdraws what a module leaves behind.
void HOSTAPI e_var_publish(void* address, int32_t type, const char* name) {
    if (g_active && address != nullptr && name != nullptr && name[0] != '\0') {
        g_active->published().publish(name, address, type);
    }
}
void HOSTAPI e_var_bind(TokenVar* record, const char* name) {
    if (record == nullptr) return;
    const Publication* p = g_active && name != nullptr ? g_active->published().find(name) : nullptr;
    // A name that is not published clears the pointer, so the record does not keep an address from
    // an earlier bind.
    record->pointer = p != nullptr ? p->address : nullptr;
}
void HOSTAPI e_token_var_read(TokenVar* record) {
    if (g_active && record != nullptr) g_active->read_token(*record);
}
void HOSTAPI e_var_unpublish(const char* name) {
    if (g_active && name != nullptr) g_active->published().unpublish(name);
}
int32_t HOSTAPI e_named_var_find(const char* name) {
    return g_active && name != nullptr ? g_active->named_variables().find(name) : NamedVariables::none;
}
int32_t HOSTAPI e_named_var_create(const char* name) {
    return g_active && name != nullptr ? g_active->named_variables().create(name) : NamedVariables::none;
}
double HOSTAPI e_named_var_get(int32_t id) {
    return g_active ? g_active->named_variables().get(id) : 0.0;
}
double HOSTAPI e_named_var_get_in_units(int32_t id, int32_t units) {
    return g_active ? g_active->named_get_in_units(id, units) : 0.0;
}
void HOSTAPI e_named_var_set(int32_t id, double value) {
    if (g_active) g_active->named_variables().set(id, value);
}
void HOSTAPI e_named_var_set_in_units(int32_t id, double value, int32_t units) {
    if (g_active) g_active->named_set_in_units(id, value, units);
}
int32_t HOSTAPI e_units_lookup(const char* name) {
    return name != nullptr ? units_lookup(name) : units_none;
}
// The -1 returned for a missing host or name can be passed on to a read, which answers 0 for an id
// out of range.
int32_t HOSTAPI e_sim_var_lookup(const char* name) {
    return g_active && name != nullptr ? g_active->sim_var_lookup(name) : -1;
}
double HOSTAPI e_sim_var_read(int32_t variable, int32_t units, int32_t index) {
    return g_active ? g_active->sim_var_read(variable, units, index) : 0.0;
}
int64_t e_counter_frequency() { return Host::counter_frequency; }
int64_t e_counter_now() { return g_active ? g_active->counter_now() : 0; }
intptr_t e_hook_set(int32_t type, KeyboardHookProc proc) {
    return g_active ? g_active->keyboard().install(type, proc) : 0;
}
int32_t e_hook_remove(intptr_t handle) {
    return g_active && g_active->keyboard().remove(handle) ? 1 : 0;
}
intptr_t e_hook_next(intptr_t handle, int32_t code, uintptr_t wparam, intptr_t lparam) {
    return g_active ? g_active->keyboard().next(handle, code, wparam, lparam) : 0;
}
int16_t e_key_state(int32_t virtual_key) {
    return g_active ? g_active->keyboard().key_state(virtual_key) : 0;
}
// Returns the length without the terminating null, or 0 on failure. "/sim/volmar-host" has 16
// characters and so needs a size of at least 17; a smaller buffer receives an empty string and
// never a cut-off path.
int32_t e_program_file_name(char* buffer, int32_t size) {
    if (g_active == nullptr || buffer == nullptr || size <= 0) return 0;
    const std::string& name = g_active->program_file();
    if (name.size() + 1 > static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<int32_t>(name.size());
}

// An entry of the table as the routine of the entry's own type, calling convention included:
// a routine without HOSTAPI does not build where the convention matters.
template <typename Fn>
void* entry(std::type_identity_t<Fn> fn) {
    // The table stores untyped pointers, so the caller must cast a slot back to the same type.
    // type_identity_t blocks deduction, which forces each use to name that type.
    return reinterpret_cast<void*>(fn);
}

}  // namespace

Host* active_host() { return g_active; }

std::string default_panel_file(const std::string& sim_root) {
    return resolve_relative(sim_root, "SimObjects/Airplanes/Volmar/panel/panel.cfg").string();
}

// Returns an empty list when the folder is missing; start() reports that case.
std::vector<std::string> modules_in_sim_root(const std::string& sim_root) {
    std::vector<std::string> found;
    std::error_code ec;
    const fs::path gauges = child_path(sim_root, "Gauges");
    for (const auto& entry : fs::directory_iterator(gauges, ec)) {
        if (module_library_file_name(entry.path().filename().string()) && entry.exists(ec)) {
            found.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified. Sorting makes modules load and start in the same order on
    // each run.
    std::sort(found.begin(), found.end());
    return found;
}

Host::Host(HostOptions options, std::unique_ptr<World> world, std::ostream& log)
    : options_(std::move(options)), world_(std::move(world)), log_(log), client_(*this),
      next_sim_event_id_(sim_event_first_free) {
    // Written as a negation so that NaN is replaced by the default as well as zero and negative
    // rates.
    if (!(options_.rate_hz > 0.0)) {
        options_.rate_hz = default_frame_rate_hz;
    }
    std::error_code ec;
    fs::path root = fs::absolute(options_.sim_root.empty() ? fs::path(".") : fs::path(options_.sim_root), ec);
    root = root.lexically_normal();
    options_.sim_root = root.string();
    // lexically_normal() keeps a trailing slash, so "/sim/" becomes "/sim" here and later joins do
    // not double it.
    if (!options_.sim_root.empty() && options_.sim_root.back() == '/') options_.sim_root.pop_back();
    program_file_ = (root / program_name).string();
    // flights_folder() builds on options_.sim_root, so this has to follow the lines that settle
    // the root.
    loaded_flight_ = (fs::path(flights_folder()) / default_flight_name).string();
    client_.set_open_fails(options_.client_open_fails);
    pending_events_.reserve(event_queue_reserve);
    applying_events_.reserve(event_queue_reserve);
    for (const NamedEvent& e : named_events) sim_event_ids_.emplace(e.name, e.id);
    build_table();
    g_active = this;
}

Host::~Host() {
    // Must run while g_active still points here, because gauges and modules call back through the
    // table as they stop.
    shutdown();
    // Cleared only if it is still this host, so that destroying an older Host does not detach a
    // newer one.
    if (g_active == this) g_active = nullptr;
}

// Fills the slots by index; each entry's type must be the one modules use to call that slot. The
// extension slots follow the simulator's own.
void Host::build_table() {
    auto& e = table_.entry;
    e[HOST_ELEMENTS_QUERY] = entry<HostElementsFn>(e_elements_note);
    e[HOST_ELEMENTS_INSTALL] = entry<HostElementsInstallFn>(e_elements_install);
    e[HOST_ELEMENTS_INITIALIZE] = entry<HostElementsFn>(e_elements_note);
    e[HOST_ELEMENTS_UPDATE] = entry<HostElementsFn>(e_elements_update);
    e[HOST_ELEMENTS_GENERATE] = entry<HostElementsGenerateFn>(e_elements_generate);
    e[HOST_ELEMENTS_PLOT] = entry<HostElementsFn>(e_elements_note);
    e[HOST_ELEMENTS_KILL] = entry<HostElementsFn>(e_elements_note);
    e[HOST_KEY_EVENT_SEND] = entry<HostKeyEventFn>(e_key_event_send);
    e[HOST_VAR_PUBLISH] = entry<HostVarPublishFn>(e_var_publish);
    e[HOST_VAR_BIND] = entry<HostVarBindFn>(e_var_bind);
    e[HOST_TOKEN_VAR_READ] = entry<HostTokenVarReadFn>(e_token_var_read);
    e[HOST_VAR_UNPUBLISH] = entry<HostVarUnpublishFn>(e_var_unpublish);
    e[HOST_NAMED_VAR_FIND] = entry<HostNamedVarLookupFn>(e_named_var_find);
    e[HOST_NAMED_VAR_CREATE] = entry<HostNamedVarLookupFn>(e_named_var_create);
    e[HOST_NAMED_VAR_GET] = entry<HostNamedVarGetFn>(e_named_var_get);
    e[HOST_NAMED_VAR_GET_IN_UNITS] = entry<HostNamedVarGetInUnitsFn>(e_named_var_get_in_units);
    e[HOST_NAMED_VAR_SET] = entry<HostNamedVarSetFn>(e_named_var_set);
    e[HOST_NAMED_VAR_SET_IN_UNITS] = entry<HostNamedVarSetInUnitsFn>(e_named_var_set_in_units);
    e[HOST_UNITS_LOOKUP] = entry<HostLookupFn>(e_units_lookup);
    e[HOST_SIM_VAR_LOOKUP] = entry<HostLookupFn>(e_sim_var_lookup);
    e[HOST_SIM_VAR_READ] = entry<HostSimVarReadFn>(e_sim_var_read);
    e[HOST_KEY_EVENT_POST] = entry<HostKeyEventFn>(e_key_event_send);

    // This slot holds a number in place of a routine, for a module to compare; it must not be
    // called.
    e[HOST_EXT_MAGIC] = reinterpret_cast<void*>(HOST_EXTENSION_MAGIC);
    e[HOST_EXT_COUNTER_FREQUENCY] = entry<HostCounterFn>(e_counter_frequency);
    e[HOST_EXT_COUNTER_NOW] = entry<HostCounterFn>(e_counter_now);
    e[HOST_EXT_KEYBOARD_HOOK_SET] = entry<KeyboardHookSetFn>(e_hook_set);
    e[HOST_EXT_KEYBOARD_HOOK_REMOVE] = entry<KeyboardHookRemoveFn>(e_hook_remove);
    e[HOST_EXT_KEYBOARD_NEXT] = entry<KeyboardHookNextFn>(e_hook_next);
    e[HOST_EXT_KEY_STATE] = entry<HostKeyStateFn>(e_key_state);
    e[HOST_EXT_PROGRAM_FILE_NAME] = entry<HostFileNameFn>(e_program_file_name);
    e[HOST_EXT_SIM_CLIENT] = const_cast<SimClientApi*>(client_.api());
}

// ---- modules ----------------------------------------------------------------------------

bool Host::load_module(const std::string& path) {
    // Built as a local and moved into modules_ only once the checks pass, so a refused module
    // leaves the list unchanged.
    LoadedModule m;
    m.path = path;
    m.name = fs::path(path).stem().string();
    for (const LoadedModule& other : modules_) {
        // Modules are told apart by file name without extension or case: "a/Fuel.so" and
        // "b/fuel.so" count as the same module even though their paths differ.
        if (iequals(other.name, m.name)) {
            log_ << "volmar-host: module " << m.name << " is given twice (" << other.path << ", " << path << ")\n";
            return false;
        }
    }
    std::string load_error;
    m.handle = module_library_open(path, load_error);
    if (m.handle == nullptr) {
        log_ << "volmar-host: cannot load " << path << ": " << load_error << "\n";
        return false;
    }
    m.import_table = static_cast<ImportTableRecord*>(module_library_symbol(m.handle, "ImportTable"));
    m.linkage = static_cast<ModuleLinkageHead*>(module_library_symbol(m.handle, "Linkage"));
    const char* problem = nullptr;
    // The null test must come first, since the later tests read through both pointers.
    if (m.import_table == nullptr || m.linkage == nullptr) {
        problem = "exports no ImportTable or no Linkage";
    } else if (m.import_table->panel_services.marker != IMPORT_MARKER_PANEL_SERVICES) {
        problem = "has no panel-services entry in its ImportTable";
    } else if (m.linkage->module_id != LINKAGE_MODULE_ID) {
        problem = "has a Linkage with another module id";
    }
    if (problem != nullptr) {
        log_ << "volmar-host: " << path << " is not a gauge module: it " << problem << "\n";
        module_library_close(m.handle);
        return false;
    }
    GaugeHeader* const* gauges = linkage_gauges(m.linkage);
    for (int i = 0; i < max_gauges_per_module && gauges[i] != nullptr; ++i) {
        // A gauge with an unexpected header is left out on its own; the rest of the module is
        // still used.
        if (gauges[i]->version != GAUGE_HEADER_VERSION || gauges[i]->name == nullptr) {
            log_ << "volmar-host: " << m.name << ": gauge " << i << " has header version 0x" << std::hex
                 << gauges[i]->version << std::dec << " or no name; left out\n";
            continue;
        }
        m.gauges.push_back(gauges[i]);
    }
    // Linkage lies inside the module, so its address identifies the loaded image. unload_module()
    // compares against this to find what belongs to the module.
    m.image_base = image_base_of(m.linkage);
    modules_.push_back(std::move(m));
    return true;
}

// Works in stages: load every module, fill their import tables, start them, load the panel, then
// install the gauges. It is all or nothing up to the loading stage, and calling it when already
// started returns true without doing anything.
bool Host::start() {
    if (started_) return true;
    std::vector<std::string> paths = options_.modules;
    if (paths.empty()) paths = modules_in_sim_root(options_.sim_root);
    if (paths.empty()) {
        log_ << "volmar-host: no gauge module in " << options_.sim_root << "/Gauges and none given with --module\n";
        return false;
    }
    for (const std::string& path : paths) {
        if (!load_module(path)) {
            // No module_start has run yet, so closing the libraries is enough and no module_stop
            // is due.
            for (LoadedModule& m : modules_) unload_module(m);
            modules_.clear();
            return false;
        }
    }
    started_ = true;
    // The host fills every slot before it starts any module: a module that looks up another
    // at start finds it bound.
    for (LoadedModule& m : modules_) m.import_table->panel_services.table = &table_;
    for (LoadedModule& m : modules_) {
        // The start routine is optional. A module without one still counts as started, so
        // stop_modules() treats both kinds alike.
        if (m.linkage->module_start != nullptr) m.linkage->module_start();
        m.started = true;
    }
    load_panel();
    for (GaugeInstance& instance : instances_) install_instance(instance);
    served_.reserve(instances_.size());
    rebuild_served();
    world_->set_panel_columns(InstrumentColumns::names());
    return true;
}

// Publications, hooks and client connections that point into the module are removed before its
// library is closed; left in place, they would refer to unmapped memory. Each leftover is logged,
// since the module should have removed it when it stopped.
void Host::unload_module(LoadedModule& m) {
    const void* base = m.image_base;
    // The null test keeps an unknown base from matching every address whose own base is also
    // unknown.
    auto in_module = [&](const void* address) { return base != nullptr && image_base_of(address) == base; };
    for (const std::string& name : published_.withdraw_if([&](const Publication& p) { return in_module(p.address); })) {
        log_ << "volmar-host: " << m.name << " was unloaded with '" << name << "' still published; withdrawn\n";
    }
    if (const int32_t hooks = keyboard_.remove_if(in_module); hooks > 0) {
        log_ << "volmar-host: " << m.name << " left " << hooks << " keyboard hook(s) installed at stop; removed\n";
    }
    for (const std::string& name : client_.close_if(in_module)) {
        log_ << "volmar-host: " << m.name << " left its client connection '" << name << "' open at stop; closed\n";
    }
    // The import table is the module's own memory, so the slot has to be cleared before the
    // library closes.
    if (m.import_table != nullptr) m.import_table->panel_services.table = nullptr;
    module_library_close(m.handle);
    m.handle = nullptr;
}

void Host::shutdown() {
    // stop_modules() clears started_, so a second call, such as the destructor's after an explicit
    // shutdown, does not finish the world again.
    if (!started_) return;
    stop_modules();
    world_->finish();
}

// Restarts modules, panel and gauges while the world keeps its state, since finish() is not
// called. A host that has not been started is simply started.
bool Host::reload_aircraft() {
    if (!started_) return start();
    stop_modules();
    // stop_modules() leaves the closed records in the list. Without this, load_module() would
    // refuse each module as given twice.
    modules_.clear();
    return start();
}

// Takes gauges down first, then modules in the reverse of their start order, and unloads last.
// Gauge callbacks are code inside the modules, so they must finish before any library closes.
void Host::stop_modules() {
    for (GaugeInstance& instance : instances_) {
        if (instance.connected) call_gauge(instance, GAUGE_SERVICE_DISCONNECT);
        instance.connected = false;
        call_gauge(instance, GAUGE_SERVICE_PRE_KILL);
        // Marks which gauge is running for the length of its kill callback.
        current_ = &instance;
        if (instance.header.kill != nullptr) instance.header.kill(&instance.header);
        current_ = nullptr;
        call_gauge(instance, GAUGE_SERVICE_KILL);
    }
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        if (it->started && it->linkage->module_stop != nullptr) it->linkage->module_stop();
        it->started = false;
    }
    // A loop of its own, so that every library stays open until the last module has stopped; one
    // module's stop routine may still use what another published.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) unload_module(*it);
    instances_.clear();
    windows_.clear();
    // served_ holds indexes into instances_, so the two must be emptied together.
    served_.clear();
    started_ = false;
}

// ---- the frame --------------------------------------------------------------------------

int64_t Host::counter_now() const {
    // Time follows the frame number, not the clock on the wall: at 50 Hz, frame 10 reads 0.2 of
    // counter_frequency. It stays constant within a frame, ignores the simulation rate, and is
    // computed afresh from the frame count so that rounding does not add up.
    return static_cast<int64_t>(std::llround(static_cast<double>(frame_) * counter_frequency / options_.rate_hz));
}

// The order decides what a gauge sees: client messages and queued events come first, then the
// world advances, then the gauges are served from the new state. An event a gauge sends is
// therefore applied by the world in the next frame.
void Host::run_frame() {
    if (stopped_) return;
    client_.deliver();
    if (served_dirty_) rebuild_served();
    // Swapping means that events sent while these are applied land in the other vector, so the one
    // being walked cannot grow, and they wait for the next frame.
    std::swap(pending_events_, applying_events_);
    for (const PendingEvent& e : applying_events_) world_->key_event(e.id, e.value);
    applying_events_.clear();
    // The simulation rate is the host's; a script sets it through token 336 (rate × 256).
    double rate = token_set_[token_sim_rate] ? token_values_[token_sim_rate] / sim_rate_scale : 1.0;
    // Zero, negative, NaN and infinite rates all fall back to 1.0, so a token set to 0 does not
    // halt the world.
    if (!(rate > 0.0) || !std::isfinite(rate)) rate = 1.0;
    if (rate != simulation_rate_) {
        simulation_rate_ = rate;
        world_->set_simulation_rate(rate);
    }
    // With a frame period of 0.02 s and token 336 at 512, the world advances 0.04 s while frame_
    // still goes up by one.
    world_->advance(frame_period_s() * rate);
    for (std::string message; world_->take_message(message);) log_ << "volmar-host: world: " << message << "\n";
    if (std::string why; world_->failed(why)) {
        // Flying on would only fly numbers that mean nothing: the run stops here.
        stopped_ = true;
        stop_reason_ = "the world stopped: " + why;
        log_ << "volmar-host: the run is stopped: " << stop_reason_ << "\n";
    }
    // After a world failure the gauges are still served and the frame is counted this once; later
    // calls return at the top.
    for (size_t index : served_) serve(instances_[index]);
    // Sampled after the gauges are served, so that the columns hold what this frame's gauges
    // produced.
    if (world_->wants_panel_values()) {
        instruments_.sample(*this, instrument_values_);
        world_->set_panel_values(instrument_values_, InstrumentColumns::count);
    }
    ++frame_;
}

void Host::run_frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) run_frame();
}

// ---- tokens and simulation variables ----------------------------------------------------

bool Host::integer_coded_token(int32_t token_id) {
    return std::find(std::begin(integer_tokens), std::end(integer_tokens), token_id) != std::end(integer_tokens);
}

// An override set by set_token() wins over the world. Ids outside the slots can have no override
// and go straight to the world; a token the world does not know reads 0.
double Host::token_value(int32_t token_id) const {
    if (token_id >= 0 && token_id < token_slots && token_set_[static_cast<size_t>(token_id)]) {
        return token_values_[static_cast<size_t>(token_id)];
    }
    double value = 0.0;
    return world_->token(token_id, value) ? value : 0.0;
}

void Host::set_token(int32_t token_id, double value) {
    if (token_id < 0 || token_id >= token_slots) return;
    token_set_[static_cast<size_t>(token_id)] = true;
    token_values_[static_cast<size_t>(token_id)] = value;
}

void Host::release_token(int32_t token_id) {
    // Only the flag is cleared. The old number stays in token_values_ but is no longer read, and
    // the world's value shows again.
    if (token_id >= 0 && token_id < token_slots) token_set_[static_cast<size_t>(token_id)] = false;
}

void Host::read_token(TokenVar& record) const {
    const double value = token_value(record.id);
    if (integer_coded_token(record.id)) {
        // The 32-bit integer in the low half, the upper half zero.
        const double clamped = std::isfinite(value) ? std::clamp(value, -2147483648.0, 4294967295.0) : 0.0;
        // Going through int64_t lets both signed and unsigned values through: -1 becomes
        // 0xFFFFFFFF, and 4294967295 gives the same bits. Converting a negative double straight to
        // uint32_t would be undefined.
        const auto bits = static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int64_t>(clamped)));
        // Copies the bit pattern. An assignment would convert the integer to a double and the
        // reader would find the wrong bits.
        std::memcpy(&record.value, &bits, sizeof bits);
    } else {
        record.value = value;
    }
}

int32_t Host::sim_var_lookup(std::string_view name) {
    std::string key = upper_trimmed(name);
    // The index is cut off because it is passed separately on each read: "GENERAL ENG RPM:2" and
    // "GENERAL ENG RPM" share one id.
    if (const size_t colon = key.rfind(':'); colon != std::string::npos) key.resize(colon);
    if (auto it = sim_var_ids_.find(key); it != sim_var_ids_.end()) return it->second;
    SimVar var;
    var.name = key;
    var.world_id = world_->sim_var_id(key);
    var.base_units = var.world_id >= 0 ? units_lookup(world_->sim_var_units(var.world_id)) : units_none;
    // An unknown variable still gets an id and a record, so that set_sim_var() can give it a
    // value. The message appears once per name, since later lookups end at the map.
    if (var.world_id < 0) {
        log_ << "volmar-host: the world does not know the simulation variable \"" << key << "\"; it reads 0\n";
    }
    // The id is the position in sim_vars_, so records must not be removed or reordered while ids
    // are in use.
    const auto id = static_cast<int32_t>(sim_vars_.size());
    sim_vars_.push_back(std::move(var));
    sim_var_ids_.emplace(std::move(key), id);
    return id;
}

const std::string& Host::sim_var_name(int32_t variable) const {
    // The method returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return variable >= 0 && variable < static_cast<int32_t>(sim_vars_.size()) ? sim_vars_[static_cast<size_t>(variable)].name : none;
}

// Overrides are kept per index, so one engine can be held by the host while the others still
// follow the world. The result is in the variable's base units.
double Host::sim_var_base(const SimVar& var, int32_t index) const {
    for (const auto& [i, value] : var.overrides) {
        if (i == index) return value;
    }
    return var.world_id >= 0 ? world_->sim_var(var.world_id, index) : 0.0;
}

double Host::sim_var_read(int32_t variable, int32_t units, int32_t index) {
    if (variable < 0 || variable >= static_cast<int32_t>(sim_vars_.size())) return 0.0;
    SimVar& var = sim_vars_[static_cast<size_t>(variable)];
    bool compatible = true;
    const double value = units_convert(sim_var_base(var, index), var.base_units, units, &compatible);
    // Warns once per variable, because a gauge may read it in every frame and would flood the log.
    if (!compatible && !var.warned_units && units != var.base_units) {
        var.warned_units = true;
        const UnitInfo* want = units_info(units);
        const UnitInfo* have = units_info(var.base_units);
        log_ << "volmar-host: \"" << var.name << "\" is read in " << (want ? want->name : "unknown units")
             << " but the world gives it in " << (have ? have->name : "unknown units") << "; passed unconverted\n";
    }
    return value;
}

void Host::set_sim_var(int32_t variable, int32_t index, double value, int32_t units) {
    if (variable < 0 || variable >= static_cast<int32_t>(sim_vars_.size())) return;
    SimVar& var = sim_vars_[static_cast<size_t>(variable)];
    // A variable without units of its own (the world does not know it) takes the units it is
    // first set in, so that reading it in other units converts.
    if (var.world_id < 0 && var.base_units == units_none && units >= 0) var.base_units = units;
    // Negative units mean the value is already in base units; load_flight() relies on this.
    const double base = units < 0 ? value : units_convert(value, units, var.base_units);
    if (var.world_id >= 0 && world_->set_sim_var(var.world_id, index, base)) {
        // Once the world has taken the value, an old override must go, or sim_var_base() would
        // keep returning it in place of the world's.
        std::erase_if(var.overrides, [&](const auto& o) { return o.first == index; });
        return;
    }
    for (auto& o : var.overrides) {
        if (o.first == index) {
            o.second = base;
            return;
        }
    }
    // The world did not take the value, so the host holds it for this index until it is released
    // or a flight is loaded.
    var.overrides.emplace_back(index, base);
}

void Host::release_sim_var(int32_t variable, int32_t index) {
    if (variable < 0 || variable >= static_cast<int32_t>(sim_vars_.size())) return;
    std::erase_if(sim_vars_[static_cast<size_t>(variable)].overrides, [&](const auto& o) { return o.first == index; });
}

int32_t Host::client_sim_var(std::string_view name) {
    const int32_t id = sim_var_lookup(name);
    // Clients get -1 for a variable the world does not know, although the lookup has still
    // recorded the name.
    return sim_vars_[static_cast<size_t>(id)].world_id >= 0 ? id : -1;
}

// Unlike set_sim_var(), this keeps no override: when the world refuses the value the client is
// told so by false.
bool Host::client_write_sim_var(int32_t variable, int32_t index, double value, int32_t units) {
    if (variable < 0 || variable >= static_cast<int32_t>(sim_vars_.size())) return false;
    SimVar& var = sim_vars_[static_cast<size_t>(variable)];
    const double base = units < 0 ? value : units_convert(value, units, var.base_units);
    return var.world_id >= 0 && world_->set_sim_var(var.world_id, index, base);
}

double Host::named_get_in_units(int32_t id, int32_t units) const {
    // Named variables are stored in base units, so a value set in one unit can be read back in
    // another.
    return units_from_base(named_.get(id), units);
}

void Host::named_set_in_units(int32_t id, double value, int32_t units) {
    named_.set(id, units_to_base(value, units));
}

// ---- events -----------------------------------------------------------------------------

uint32_t Host::sim_event_id(std::string_view name) {
    const std::string key = upper_trimmed(name);
    if (key.empty()) return 0;
    // A new name takes the next free id, and the counter moves only when the name was really
    // inserted. Asking again returns the same id.
    auto [it, inserted] = sim_event_ids_.try_emplace(key, next_sim_event_id_);
    if (inserted) ++next_sim_event_id_;
    return it->second;
}

std::string Host::sim_event_name(uint32_t event_id) const {
    for (const auto& [name, id] : sim_event_ids_) {
        if (id == event_id) return name;
    }
    return {};
}

// Window events are carried out at once and go no further. Others are offered to the client, which
// may mask them; an unmasked pause takes effect immediately, and the rest wait for the next
// run_frame().
void Host::send_event(uint32_t event_id, int32_t value) {
    bool masked = false;
    bool for_aircraft = true;
    switch (event_id) {
        // The event's value is the window's id. The second argument is 0 to close, 1 to open and 2
        // to toggle.
        case event_window_toggle: set_window(value, 2); for_aircraft = false; break;
        case event_window_open: set_window(value, 1); for_aircraft = false; break;
        case event_window_close: set_window(value, 0); for_aircraft = false; break;
        default: break;
    }
    if (for_aircraft) masked = client_.on_sim_event(event_id, value);
    // Recorded whether masked or not, and before the early returns, so that the record also shows
    // events that never reach the world.
    events_.record(event_id, value, masked);
    if (!for_aircraft || masked) return;
    if (event_id == sim_event_pause_toggle) {
        world_->set_paused(!world_->paused());
        client_.on_pause(world_->paused());
        return;
    }
    pending_events_.push_back(PendingEvent{event_id, value});
}

// ---- keyboard ---------------------------------------------------------------------------

void Host::key(int32_t scan_code, KeyAction action, int32_t repeat) {
    // The keyboard hooks see each action first and may withhold it. A release sends no event; if
    // it did, one stroke of a toggle key would toggle twice and change nothing.
    const bool withheld = keyboard_.deliver(scan_code, action, repeat);
    if (withheld || action == KeyAction::release) return;
    for (const KeyAssignment& a : key_assignments) {
        if (a.scan_code == scan_code) send_event(a.event, 0);
    }
}

// ---- saved flights ----------------------------------------------------------------------

namespace {

// A whole number within [lo, hi] (the whole text), else false.
bool whole_number(const std::string& text, int64_t lo, int64_t hi, int32_t& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno but does not reset it, so an older error would
    // otherwise look like a failure here.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The range is checked on the wide value, before narrowing: 4294967296 would become 0 as an
    // int32_t. The bounds passed in must themselves fit an int32_t.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool finite_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and returns infinity on overflow; the last test refuses all
    // of these. out is written even when the result is false.
    return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

}  // namespace

std::string Host::flights_folder() const {
    return child_path(options_.sim_root, flights_folder_name).string() + "/";
}

std::string Host::flight_path(const std::string& name, std::string& error) const {
    // A flight name names a file of the flights folder, never a path elsewhere.
    if (name.empty() || name.size() > 200 || name.front() == '.' ||
        name.find_first_of("/\\") != std::string::npos) {
        error = "a flight name is a file name in the flights folder (no '/', '\\' or leading '.'): " + name;
        return {};
    }
    std::string file = name;
    // "night" becomes "night.FLT", while "night.flt" stays as it is. child_path() then prefers the
    // spelling of a file that already exists.
    if (!iequals(fs::path(file).extension().string(), ".flt")) file += ".FLT";
    return child_path(flights_folder(), file).string();
}

// Writes the sections in the form load_flight() reads; a change to one needs the matching change
// in the other.
bool Host::save_flight(const std::string& name, std::string& path, std::string& error) {
    path = flight_path(name, error);
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(flights_folder(), ec);
    std::ostringstream out;
    // Seventeen significant digits bring a double back exactly when it is read again.
    out.precision(17);
    out << "[volmar-host flight]\nversion = 1\n";
    out << "simulated_time_s = " << world_->simulation_time_s() << "\n";
    out << "view = " << view_ << "\n";
    out << "open_windows =";
    for (const PanelWindow& w : windows_) {
        // Window 0 is left out here and skipped again on loading. With no window to list, the line
        // ends in " =", which load_flight() accepts as an empty value.
        if (w.id != 0 && w.open) out << ' ' << w.id;
    }
    out << "\n[token overrides]\n";
    for (int32_t id = 0; id < token_slots; ++id) {
        if (token_set_[static_cast<size_t>(id)]) out << id << " = " << token_values_[static_cast<size_t>(id)] << "\n";
    }
    out << "[simvar overrides]\n";
    for (const SimVar& var : sim_vars_) {
        // The index comes first because names contain spaces: on loading, the first space ends the
        // index and the rest is the name. Values are in base units.
        for (const auto& [index, value] : var.overrides) out << index << ' ' << var.name << " = " << value << "\n";
    }
    // The world's text is stored as it stands, so none of its lines may begin with '[', which
    // load_flight() reads as the start of a new section.
    out << "[aircraft]\n" << world_->save_state();
    // Written beside the flight and renamed over it: a failed save keeps the previous flight.
    const int failure = replace_file_whole(path, out.str());
    if (failure != 0) {
        error = "cannot write " + path + " (" + std::strerror(failure) + "); the previous flight file is kept";
        return false;
    }
    // The client hears of the save only once the file is in place.
    client_.on_flight_saved(path);
    return true;
}

// Reads the whole file into locals first, then hands the aircraft section to the world, and only
// after that touches the host's overrides. A malformed file is thus refused with the running
// flight unchanged.
bool Host::load_flight(const std::string& name, std::string& path, std::string& error) {
    path = flight_path(name, error);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no flight " + path;
        return false;
    }
    std::string line, section, aircraft;
    std::vector<std::pair<int32_t, double>> tokens;
    std::vector<std::tuple<std::string, int32_t, double>> vars;
    std::vector<int32_t> open_windows;
    // A file without a view line keeps the current view.
    int32_t view = view_;
    bool header = false;
    int number = 0;
    int aircraft_line = 0;  // the file's line of the first line of the aircraft's state
    // Sets the message with file and line and returns false, so that a caller can write "return
    // refuse(...)".
    auto refuse = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            section = line;
            header = header || section == "[volmar-host flight]";
            continue;
        }
        // Must come before the skipping of empty lines: the world's text keeps its blank lines,
        // and with them its line numbering.
        if (section == "[aircraft]") {
            if (aircraft.empty()) aircraft_line = number;
            aircraft += line + "\n";
            continue;
        }
        if (line.empty()) continue;
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos && line.find(" =") == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": not a line of a flight file";
            return false;
        }
        // Splits at the first " =": "2 GENERAL ENG RPM = 700" gives the key "2 GENERAL ENG RPM"
        // and the value "700".
        const std::string key = line.substr(0, line.find(" ="));
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 3);
        // Every number is checked before it is narrowed or used.
        if (section == "[volmar-host flight]") {
            if (key == "view" && !whole_number(value, 0, INT32_MAX, view)) return refuse("a view is a whole number");
            if (key == "open_windows") {
                std::istringstream ids(value);
                for (std::string word; ids >> word;) {
                    int32_t id = 0;
                    if (!whole_number(word, INT32_MIN, INT32_MAX, id)) return refuse("a window is a whole number: " + word);
                    open_windows.push_back(id);
                }
            }
        } else if (section == "[token overrides]") {
            int32_t id = 0;
            double v = 0.0;
            if (!whole_number(key, 0, token_slots - 1, id)) {
                return refuse("the host holds tokens 0.." + std::to_string(token_slots - 1));
            }
            if (!finite_number(value, v)) return refuse("a token's value is a number");
            tokens.emplace_back(id, v);
        } else if (section == "[simvar overrides]") {
            const size_t space = key.find(' ');
            int32_t index = 0;
            double v = 0.0;
            if (space == std::string::npos || !whole_number(key.substr(0, space), 0, INT32_MAX, index)) {
                return refuse("a simulation variable needs an index (a whole number) and a name");
            }
            if (!finite_number(value, v)) return refuse("a simulation variable's value is a number");
            vars.emplace_back(key.substr(space + 1), index, v);
        }
    }
    if (!header) {
        error = path + " is not a flight of volmar-host";
        return false;
    }
    std::string world_error;
    // The last point at which the content of the file can be refused; the host's own overrides are
    // still untouched here.
    if (!world_->load_state(aircraft, world_error)) {
        // The world counts the lines of its own state: named here as lines of the file.
        int world_line = 0;
        if (std::sscanf(world_error.c_str(), "line %d: ", &world_line) == 1 && world_line > 0 && aircraft_line > 0) {
            error = path + ":" + std::to_string(aircraft_line + world_line - 1) + ": " +
                    world_error.substr(world_error.find(": ") + 2);
        } else {
            error = path + ": " + world_error;
        }
        return false;
    }
    // The flight replaces the overrides and does not merge with them: tokens held before but
    // absent from the file go back to the world.
    token_set_.fill(false);
    for (const auto& [id, value] : tokens) set_token(id, value);
    for (SimVar& var : sim_vars_) var.overrides.clear();
    // Saved values are in base units, hence -1. The lookup also registers names that no module has
    // asked for yet.
    for (const auto& [var, index, value] : vars) set_sim_var(sim_var_lookup(var), index, value, -1);
    // The simulator reloads the aircraft with a flight: its modules start again and ask which
    // flight is loaded, and so find the state they saved beside it.
    loaded_flight_ = path;
    // A host not yet started only keeps the restored state; its modules find it when start() runs.
    if (started_ && !reload_aircraft()) {
        error = path + ": the modules could not be started again";
        return false;
    }
    // Done after the reload, because stopping the modules empties windows_ and a state set earlier
    // would be lost. Only windows that differ from the file are changed.
    for (PanelWindow& w : windows_) {
        if (w.id == 0) continue;
        const bool open = std::find(open_windows.begin(), open_windows.end(), w.id) != open_windows.end();
        if (open != w.open) set_window(w.id, open ? 1 : 0);
    }
    set_view(view);
    loaded_flight_ = path;
    // Sent last, when modules, windows and view already match the loaded flight.
    client_.on_flight_loaded(path);
    return true;
}

}  // namespace volmar_host
