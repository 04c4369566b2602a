// A small gauge module built only for the host's tests, in two copies (PROBE_ID "A" and "B").
// It knows the host only through core/host_abi.h and bridge/sim_client_abi.h, as the real
// modules do, and reports what it saw in named variables "Probe<ID>_...":
// - start: shares "probe_shared" (find-or-create, +1), publishes "Probe<ID>_value" (double)
//   and "Probe<ID>_flag" (32-bit boolean), installs a keyboard hook that withholds its own key
//   (A: scan code 30, B: 48) and passes every other key on;
// - gauge "Probe": counts service codes and notes the order of their first calls; on
//   pre-update binds the other copy's value (retrying until it is published), copies it to
//   "Probe<ID>_seen", steps its own value and measures the frame clock;
// - copy A also opens the client library: the rudder-left event in a group that
//   "ProbeA_mask" makes maskable, the View and FlightSaved system events, and a FlightLoaded
//   request whenever "ProbeA_request" is set.
#include <cstring>
#include <string>

#include "bridge/sim_client_abi.h"
#include "core/host_abi.h"

#define PROBE_EXPORT __attribute__((visibility("default")))

extern "C" PROBE_EXPORT ImportTableRecord ImportTable;

namespace {

const bool is_a = std::strcmp(PROBE_ID, "A") == 0;
const std::string own = std::string("Probe") + PROBE_ID + "_";
const std::string other = std::string("Probe") + (is_a ? "B" : "A") + "_";

const HostFunctionTable* host = nullptr;
bool extensions = false;

template <typename Fn>
Fn entry(int index) {
    return reinterpret_cast<Fn>(host->entry[index]);
}

int32_t var(const std::string& name) {
    int32_t id = entry<HostNamedVarLookupFn>(HOST_NAMED_VAR_FIND)(name.c_str());
    return id == -1 ? entry<HostNamedVarLookupFn>(HOST_NAMED_VAR_CREATE)(name.c_str()) : id;
}
double get(int32_t id) { return entry<HostNamedVarGetFn>(HOST_NAMED_VAR_GET)(id); }
void set(int32_t id, double v) { entry<HostNamedVarSetFn>(HOST_NAMED_VAR_SET)(id, v); }

double own_value = 0.0;
int32_t own_flag = 1;
TokenVar other_value{0, nullptr, 0, 0.0, 0.0};
TokenVar tick{1, nullptr, 0, 0.0, 0.0};

constexpr int codes = 16;
int32_t code_count_ids[codes];
int32_t code_order_ids[codes];
int32_t sequence = 0;
int32_t seen_id, frames_id, dt_id, clicks_id, inner_id, keys_id, view_id, saved_id, rudder_id, mask_id,
    request_id, loaded_default_id, loaded_len_id, loaded_count_id;
int64_t last_count = -1;
intptr_t hook = 0;
SimClientHandle client = 0;
const SimClientApi* sim = nullptr;
bool masked = false;

intptr_t hook_proc(int32_t code, uintptr_t wparam, intptr_t lparam) {
    const int32_t scan = static_cast<int32_t>((lparam >> 16) & 0xFF);
    const bool released = ((static_cast<uint64_t>(lparam) >> 31) & 1u) != 0;
    set(keys_id, get(keys_id) + 1);
    if (!released && scan == (is_a ? 30 : 48)) return 1;
    return entry<KeyboardHookNextFn>(HOST_EXT_KEYBOARD_NEXT)(hook, code, wparam, lparam);
}

void dispatch(const SimClientRecv* message, uint32_t, void*) {
    if (message->id == SIM_CLIENT_RECV_EVENT) {
        const auto* e = reinterpret_cast<const SimClientRecvEvent*>(message);
        if (e->event_id == 1 && e->group_id == SIM_CLIENT_UNUSED) set(view_id, e->data);
        if (e->event_id == 14) set(rudder_id, get(rudder_id) + 1);
    } else if (message->id == SIM_CLIENT_RECV_EVENT_FILENAME) {
        set(saved_id, get(saved_id) + 1);
    } else if (message->id == SIM_CLIENT_RECV_SYSTEM_STATE) {
        const auto* s = reinterpret_cast<const SimClientRecvSystemState*>(message);
        set(loaded_count_id, get(loaded_count_id) + 1);
        set(loaded_len_id, static_cast<double>(std::strlen(s->text)));
        set(loaded_default_id, std::strstr(s->text, "DEFAULT.FLT") != nullptr ? 1 : 0);
    }
}

void HOSTAPI probe_start() {
    host = static_cast<const HostFunctionTable*>(ImportTable.panel_services.table);
    if (host == nullptr) return;
    // A host may start the same loaded copy again: what the last run bound (the other copy's
    // variable, possibly of a library since unloaded) and counted starts afresh.
    other_value.pointer = nullptr;
    own_value = 0.0;
    sequence = 0;
    last_count = -1;
    extensions = reinterpret_cast<uintptr_t>(host->entry[HOST_EXT_MAGIC]) == HOST_EXTENSION_MAGIC;
    const int32_t shared = var("probe_shared");
    set(shared, get(shared) + 1);
    set(var(own + "started"), 1);
    for (int c = 0; c < codes; ++c) {
        code_count_ids[c] = var(own + "svc" + std::to_string(c) + "_n");
        code_order_ids[c] = var(own + "svc" + std::to_string(c) + "_at");
    }
    seen_id = var(own + "seen");
    frames_id = var(own + "frames");
    dt_id = var(own + "dt");
    clicks_id = var(own + "clicks");
    inner_id = var(own + "inner");
    keys_id = var(own + "keys");
    view_id = var(own + "view");
    saved_id = var(own + "saved");
    rudder_id = var(own + "rudder");
    mask_id = var(own + "mask");
    request_id = var(own + "request");
    loaded_default_id = var(own + "loaded_default");
    loaded_len_id = var(own + "loaded_len");
    loaded_count_id = var(own + "loaded_count");
    entry<HostVarPublishFn>(HOST_VAR_PUBLISH)(&own_value, 0x21, (own + "value").c_str());
    entry<HostVarPublishFn>(HOST_VAR_PUBLISH)(&own_flag, 0x22, (own + "flag").c_str());
    if (!extensions) return;
    hook = entry<KeyboardHookSetFn>(HOST_EXT_KEYBOARD_HOOK_SET)(KEYBOARD_HOOK_TYPE, hook_proc);
    sim = static_cast<const SimClientApi*>(host->entry[HOST_EXT_SIM_CLIENT]);
    if (is_a && sim != nullptr && sim->open(&client, "ProbeA") == SIM_CLIENT_OK) {
        sim->map_client_event_to_sim_event(client, 14, "RUDDER_LEFT");
        sim->add_client_event_to_notification_group(client, 1, 14, 0);
        sim->subscribe_to_system_event(client, 1, "View");
        sim->subscribe_to_system_event(client, 3, "FlightSaved");
        sim->call_dispatch(client, dispatch, nullptr);
    }
}

void HOSTAPI probe_stop() {
    if (host == nullptr) return;
    entry<HostVarUnpublishFn>(HOST_VAR_UNPUBLISH)((own + "value").c_str());
    entry<HostVarUnpublishFn>(HOST_VAR_UNPUBLISH)((own + "flag").c_str());
    if (hook != 0) entry<KeyboardHookRemoveFn>(HOST_EXT_KEYBOARD_HOOK_REMOVE)(hook);
    hook = 0;
    if (client != 0) sim->close(client);
    client = 0;
    set(var(own + "stopped"), 1);
    host = nullptr;
}

void HOSTAPI probe_callback(GaugeHeader*, int32_t service, uintptr_t) {
    if (host == nullptr) return;
    if (service >= 0 && service < codes) {
        set(code_count_ids[service], get(code_count_ids[service]) + 1);
        if (get(code_order_ids[service]) == 0) set(code_order_ids[service], ++sequence);
    }
    if (service != GAUGE_SERVICE_PRE_UPDATE) return;
    set(frames_id, get(frames_id) + 1);
    if (other_value.pointer == nullptr) {
        entry<HostVarBindFn>(HOST_VAR_BIND)(&other_value, (other + "value").c_str());
    } else {
        double v;
        std::memcpy(&v, other_value.pointer, sizeof v);
        set(seen_id, v);
    }
    own_value += 1.0;
    entry<HostTokenVarReadFn>(HOST_TOKEN_VAR_READ)(&tick);
    if (extensions) {
        const int64_t now = entry<HostCounterFn>(HOST_EXT_COUNTER_NOW)();
        const int64_t frequency = entry<HostCounterFn>(HOST_EXT_COUNTER_FREQUENCY)();
        if (last_count >= 0) set(dt_id, static_cast<double>(now - last_count) / static_cast<double>(frequency));
        last_count = now;
    }
    if (client != 0) {
        const bool want = get(mask_id) != 0;
        if (want != masked) {
            masked = want;
            if (want) {
                sim->add_client_event_to_notification_group(client, 1, 14, 1);
            } else {
                sim->remove_client_event(client, 1, 14);
            }
            sim->set_notification_group_priority(client, 1, want ? SIM_CLIENT_PRIORITY_HIGHEST_MASKABLE : SIM_CLIENT_PRIORITY_STANDARD);
        }
        if (get(request_id) != 0) {
            set(request_id, 0);
            sim->request_system_state(client, 0, "FlightLoaded");
        }
    }
}

int32_t HOSTAPI outer_click(const PixelPoint*, uint32_t) {
    set(clicks_id, get(clicks_id) + 1);
    return 1;
}
int32_t HOSTAPI inner_click(const PixelPoint* point, uint32_t flags) {
    set(inner_id, static_cast<double>(flags));
    set(var(own + "inner_x"), point->x);
    return 1;
}
double HOSTAPI value_of_own(const GaugeElement*) { return own_value; }
const char* HOSTAPI text_of_probe(const GaugeElement*) { return "probe " PROBE_ID; }
double HOSTAPI tooltip_arg() { return 1013.25; }

void HOSTAPI routine(GaugeHeader* gauge) {
    if (host != nullptr) entry<HostElementsFn>(HOST_ELEMENTS_UPDATE)(gauge->elements);
}
void HOSTAPI install_routine(GaugeHeader*, void*) {}
void HOSTAPI generate_routine(GaugeHeader*, uint32_t) {}
void HOSTAPI noop(GaugeHeader*) {}

// Drawing order: background, needle (10,20), icon (10,20, token 61), text (30,40).
const GaugeElement needle{GAUGE_ELEMENT_NEEDLE, 2, 10, 20, 3, 1, {{0, value_of_own}}, nullptr, nullptr, 0, nullptr};
const GaugeElement icon{GAUGE_ELEMENT_ICON, 3, 10, 20, 3, 1, {{61, nullptr}}, nullptr, nullptr, 0, nullptr};
const GaugeElement text{GAUGE_ELEMENT_STRING, 4, 30, 40, 3, 0, {}, text_of_probe, nullptr, 0, nullptr};
const GaugeElement* const children[] = {&needle, &icon, &text, nullptr};
const GaugeElement background{GAUGE_ELEMENT_STATIC, 1, 0, 0, 3, 0, {}, nullptr, children, 0, nullptr};

const TooltipArgFn tooltip_args[] = {tooltip_arg};
const MouseArea mouse[] = {
    {MOUSE_AREA_BEGIN_GROUP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_CLICK, 0, 0, 50, 50, MOUSE_CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 0, {outer_click}, nullptr},
    {MOUSE_AREA_BEGIN_GROUP, 10, 10, 20, 20, MOUSE_CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_CLICK, 0, 0, 0, 0, MOUSE_CURSOR_UPARROW, 0, MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE, 0, {inner_click}, nullptr},
    {MOUSE_AREA_TOOLTIP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, 0, 1, {nullptr}, tooltip_args},
    {MOUSE_AREA_END_GROUP, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_CLICK, 60, 0, 20, 20, MOUSE_CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 65750, {nullptr}, nullptr},
    {MOUSE_AREA_END_GROUP, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_END, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr},
};

MouseArea probe_mouse[sizeof mouse / sizeof mouse[0]];

GaugeHeader make_header(const char* name, const MouseArea* areas) {
    GaugeHeader h{};
    h.version = GAUGE_HEADER_VERSION;
    h.name = name;
    h.elements = &background;
    h.query = noop;
    h.install = install_routine;
    h.initialize = noop;
    h.update = routine;
    h.generate = generate_routine;
    h.plot = noop;
    h.kill = noop;
    h.width_mm = 50;
    h.mouse_areas = areas;
    h.callback = probe_callback;
    return h;
}

// The tooltip's format text is filled in when the module is loaded.
const MouseArea* mouse_with_tooltip() {
    std::memcpy(probe_mouse, mouse, sizeof mouse);
    probe_mouse[4].handler.format = "%1!4.1f! MB";
    return probe_mouse;
}

GaugeHeader probe_gauge = make_header("Probe", mouse_with_tooltip());
GaugeHeader shared_name_gauge = make_header("DigTest", mouse);

}  // namespace

struct ProbeLinkage {
    ModuleLinkageHead head;
    GaugeHeader* gauges[3];
};

extern "C" {
PROBE_EXPORT ImportTableRecord ImportTable = {{IMPORT_MARKER_PANEL_SERVICES, nullptr}, {0, nullptr}};
PROBE_EXPORT ProbeLinkage Linkage = {
    {LINKAGE_MODULE_ID, probe_start, probe_stop, 0, 0, LINKAGE_MODULE_VERSION},
    {&probe_gauge, &shared_name_gauge, nullptr},
};
}
