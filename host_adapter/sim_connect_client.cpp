// Declarations of the client library's functions as its public documentation gives them: every
// function returns an HRESULT and takes its arguments by the system's calling convention; the
// dispatch procedure is called the same way.
#include "host_adapter/sim_connect_client.h"

#include <windows.h>

#include <cstddef>

#include "bridge/sim_client_abi.h"

namespace {

// The messages arrive in the library's own records, which the module reads through the
// client-table records: same fields, same offsets.
static_assert(sizeof(SimClientRecv) == 12 && offsetof(SimClientRecv, id) == 8, "message head");
static_assert(offsetof(SimClientRecvEvent, group_id) == 12 && offsetof(SimClientRecvEvent, event_id) == 16 &&
                  offsetof(SimClientRecvEvent, data) == 20 && sizeof(SimClientRecvEvent) == 24,
              "event message");
static_assert(offsetof(SimClientRecvEventFilename, file_name) == 24 &&
                  offsetof(SimClientRecvEventFilename, flags) == 24 + MAX_PATH,
              "event message with a file name");
static_assert(offsetof(SimClientRecvSystemState, request_id) == 12 &&
                  offsetof(SimClientRecvSystemState, integer) == 16 && offsetof(SimClientRecvSystemState, real) == 20 &&
                  offsetof(SimClientRecvSystemState, text) == 24,
              "system-state message");

using RecvHead = SimClientRecv;  // the library's message head, by the layout above
typedef void(CALLBACK* DispatchProc)(RecvHead* data, DWORD size, void* context);

typedef HRESULT(WINAPI* OpenFn)(HANDLE* handle, LPCSTR name, HWND window, DWORD user_event, HANDLE event,
                                DWORD config_index);
typedef HRESULT(WINAPI* CloseFn)(HANDLE handle);
typedef HRESULT(WINAPI* AddToDataDefinitionFn)(HANDLE handle, DWORD definition, LPCSTR datum, LPCSTR units,
                                               DWORD datum_type, float epsilon, DWORD datum_id);
typedef HRESULT(WINAPI* SetDataOnSimObjectFn)(HANDLE handle, DWORD definition, DWORD object, DWORD flags,
                                              DWORD array_count, DWORD unit_size, void* data);
typedef HRESULT(WINAPI* MapClientEventToSimEventFn)(HANDLE handle, DWORD event, LPCSTR event_name);
typedef HRESULT(WINAPI* AddClientEventToNotificationGroupFn)(HANDLE handle, DWORD group, DWORD event,
                                                             BOOL maskable);
typedef HRESULT(WINAPI* RemoveClientEventFn)(HANDLE handle, DWORD group, DWORD event);
typedef HRESULT(WINAPI* SetNotificationGroupPriorityFn)(HANDLE handle, DWORD group, DWORD priority);
typedef HRESULT(WINAPI* SubscribeToSystemEventFn)(HANDLE handle, DWORD event, LPCSTR event_name);
typedef HRESULT(WINAPI* RequestSystemStateFn)(HANDLE handle, DWORD request, LPCSTR state);
typedef HRESULT(WINAPI* CallDispatchFn)(HANDLE handle, DispatchProc proc, void* context);

struct Library {
    HMODULE module = nullptr;
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    AddToDataDefinitionFn add_to_data_definition = nullptr;
    SetDataOnSimObjectFn set_data_on_sim_object = nullptr;
    MapClientEventToSimEventFn map_client_event_to_sim_event = nullptr;
    AddClientEventToNotificationGroupFn add_client_event_to_notification_group = nullptr;
    RemoveClientEventFn remove_client_event = nullptr;
    SetNotificationGroupPriorityFn set_notification_group_priority = nullptr;
    SubscribeToSystemEventFn subscribe_to_system_event = nullptr;
    RequestSystemStateFn request_system_state = nullptr;
    CallDispatchFn call_dispatch = nullptr;
};
Library library;
bool load_tried = false;

// The module's dispatch procedure, called from the library's.
SimClientDispatchProc module_dispatch = nullptr;
void* module_context = nullptr;

constexpr int32_t failed = SIM_CLIENT_FAIL;

HANDLE handle_of(SimClientHandle handle) { return reinterpret_cast<HANDLE>(handle); }
int32_t result_of(HRESULT result) { return SUCCEEDED(result) ? SIM_CLIENT_OK : static_cast<int32_t>(result); }

template <typename Fn>
bool resolve(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library.module, name)));
    return fn != nullptr;
}

void CALLBACK library_dispatch(RecvHead* data, DWORD size, void*) {
    if (module_dispatch != nullptr && data != nullptr) {
        module_dispatch(data, size, module_context);
    }
}

int32_t c_open(SimClientHandle* handle, const char* client_name) {
    if (handle == nullptr) {
        return failed;
    }
    HANDLE h = nullptr;
    const HRESULT result = library.open(&h, client_name, nullptr, 0, nullptr, 0);
    if (FAILED(result) || h == nullptr) {
        *handle = 0;
        return FAILED(result) ? static_cast<int32_t>(result) : failed;
    }
    *handle = reinterpret_cast<SimClientHandle>(h);
    return SIM_CLIENT_OK;
}
int32_t c_close(SimClientHandle handle) {
    if (handle == 0) {
        return failed;
    }
    module_dispatch = nullptr;
    module_context = nullptr;
    return result_of(library.close(handle_of(handle)));
}
int32_t c_add_to_data_definition(SimClientHandle handle, uint32_t definition, const char* variable, const char* units,
                                 uint32_t data_type, float epsilon, uint32_t datum_id) {
    return handle == 0 ? failed
                       : result_of(library.add_to_data_definition(handle_of(handle), definition, variable, units,
                                                                  data_type, epsilon, datum_id));
}
int32_t c_set_data_on_sim_object(SimClientHandle handle, uint32_t definition, uint32_t object, uint32_t flags,
                                 uint32_t array_count, uint32_t unit_size, const void* data) {
    return handle == 0 ? failed
                       : result_of(library.set_data_on_sim_object(handle_of(handle), definition, object, flags,
                                                                  array_count, unit_size, const_cast<void*>(data)));
}
int32_t c_map_client_event_to_sim_event(SimClientHandle handle, uint32_t event, const char* name) {
    return handle == 0 ? failed : result_of(library.map_client_event_to_sim_event(handle_of(handle), event, name));
}
int32_t c_add_client_event_to_notification_group(SimClientHandle handle, uint32_t group, uint32_t event,
                                                 int32_t maskable) {
    return handle == 0 ? failed
                       : result_of(library.add_client_event_to_notification_group(handle_of(handle), group, event,
                                                                                  maskable != 0 ? TRUE : FALSE));
}
int32_t c_remove_client_event(SimClientHandle handle, uint32_t group, uint32_t event) {
    return handle == 0 ? failed : result_of(library.remove_client_event(handle_of(handle), group, event));
}
int32_t c_set_notification_group_priority(SimClientHandle handle, uint32_t group, uint32_t priority) {
    return handle == 0 ? failed : result_of(library.set_notification_group_priority(handle_of(handle), group, priority));
}
int32_t c_subscribe_to_system_event(SimClientHandle handle, uint32_t event, const char* name) {
    return handle == 0 ? failed : result_of(library.subscribe_to_system_event(handle_of(handle), event, name));
}
int32_t c_request_system_state(SimClientHandle handle, uint32_t request, const char* state) {
    return handle == 0 ? failed : result_of(library.request_system_state(handle_of(handle), request, state));
}
// An in-process client registers its dispatch procedure once; the simulator then calls it
// between gauge callbacks.
int32_t c_call_dispatch(SimClientHandle handle, SimClientDispatchProc proc, void* context) {
    if (handle == 0) {
        return failed;
    }
    module_dispatch = proc;
    module_context = context;
    return result_of(library.call_dispatch(handle_of(handle), library_dispatch, nullptr));
}

constexpr SimClientApi table = {
    c_open,
    c_close,
    c_add_to_data_definition,
    c_set_data_on_sim_object,
    c_map_client_event_to_sim_event,
    c_add_client_event_to_notification_group,
    c_remove_client_event,
    c_set_notification_group_priority,
    c_subscribe_to_system_event,
    c_request_system_state,
    c_call_dispatch,
};

bool load() {
    library.module = LoadLibraryA("SimConnect.dll");
    if (library.module == nullptr) {
        return false;
    }
    const bool complete =
        resolve(library.open, "SimConnect_Open") && resolve(library.close, "SimConnect_Close") &&
        resolve(library.add_to_data_definition, "SimConnect_AddToDataDefinition") &&
        resolve(library.set_data_on_sim_object, "SimConnect_SetDataOnSimObject") &&
        resolve(library.map_client_event_to_sim_event, "SimConnect_MapClientEventToSimEvent") &&
        resolve(library.add_client_event_to_notification_group, "SimConnect_AddClientEventToNotificationGroup") &&
        resolve(library.remove_client_event, "SimConnect_RemoveClientEvent") &&
        resolve(library.set_notification_group_priority, "SimConnect_SetNotificationGroupPriority") &&
        resolve(library.subscribe_to_system_event, "SimConnect_SubscribeToSystemEvent") &&
        resolve(library.request_system_state, "SimConnect_RequestSystemState") &&
        resolve(library.call_dispatch, "SimConnect_CallDispatch");
    if (!complete) {
        sim_connect_release();
    }
    return complete;
}

}  // namespace

const SimClientApi* sim_connect_client() {
    if (library.module == nullptr && !load_tried) {
        load_tried = true;
        load();
    }
    return library.module != nullptr ? &table : nullptr;
}

void sim_connect_release() {
    if (library.module != nullptr) {
        FreeLibrary(library.module);
    }
    library = Library{};
    module_dispatch = nullptr;
    module_context = nullptr;
    load_tried = false;
}
