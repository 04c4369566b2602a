// A stand-in SimConnect.dll for the tests under Wine, never shipped: it exports the functions
// of the client library that the gauge modules use, with the public API's signatures and
// calling convention, and forwards each to the client library of volmar-host (the program that
// loaded it), which the host exports under VOLMAR_HOST_CLIENT_LIBRARY_EXPORT. Outside the host
// every connection is refused, as when no simulator runs.
#include <windows.h>

#include "bridge/sim_client_abi.h"
#include "standalone_host/module_library.h"

namespace {

// CALLBACK is __stdcall on 32-bit Windows, so a gauge's procedure has a different type from the
// plain function the host calls. That is why call_dispatch is given forward_message and never this
// pointer.
typedef void(CALLBACK* DispatchProc)(SimClientRecv* data, DWORD size, void* context);
typedef const SimClientApi* (*HostClientLibraryFn)();

// Looks the host's table up afresh on each call and keeps nothing. A null result means that the
// program does not export the function or that the function gave no table; the exported functions
// below then return E_FAIL instead of calling through it.
const SimClientApi* host_api() {
    // GetModuleHandleA(nullptr) names the program's executable, not this DLL, so the export is
    // searched for in the process that loaded the library.
    auto fn = reinterpret_cast<HostClientLibraryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), VOLMAR_HOST_CLIENT_LIBRARY_EXPORT)));
    return fn != nullptr ? fn() : nullptr;
}

SimClientHandle client(HANDLE handle) { return reinterpret_cast<SimClientHandle>(handle); }

// Turns the host's int32_t into an HRESULT: zero and positive values all become S_OK, so a 1 comes
// back as 0. SIM_CLIENT_FAIL becomes E_FAIL, and other negative codes pass unchanged.
HRESULT result(int32_t value) { return value >= 0 ? S_OK : (value == SIM_CLIENT_FAIL ? E_FAIL : value); }

// The dispatch procedure of each open connection, called through the host's plain one.
struct Registration {
    // Null marks a free slot; registration_for and SimConnect_Close rely on this.
    HANDLE handle = nullptr;
    DispatchProc proc = nullptr;
    void* context = nullptr;
};
constexpr int max_connections = 8;
// A fixed array, so the address of a slot given to the host as context stays valid while the
// library is loaded.
Registration registrations[max_connections];

// The host's context is the Registration, not the gauge's own pointer, which is taken from the
// slot here. A slot cleared by SimConnect_Close has a null proc, so a message that still arrives
// with it is dropped.
void forward_message(const SimClientRecv* message, uint32_t size, void* context) {
    const auto* r = static_cast<const Registration*>(context);
    if (r != nullptr && r->proc != nullptr) {
        r->proc(const_cast<SimClientRecv*>(message), size, r->context);
    }
}

// Returns the slot that already holds the handle, else the first free one, else null when all
// eight are taken. The whole array is searched before a free slot is used: with slot 0 freed and
// the handle in slot 1, stopping early would register the connection twice.
Registration* registration_for(HANDLE handle) {
    Registration* free_slot = nullptr;
    for (Registration& r : registrations) {
        if (r.handle == handle) return &r;
        if (r.handle == nullptr && free_slot == nullptr) free_slot = &r;
    }
    return free_slot;
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI SimConnect_Open(HANDLE* handle, LPCSTR name, HWND, DWORD, HANDLE, DWORD) {
    const SimClientApi* api = host_api();
    // The output is checked before it is written, then set to null, so each later failure leaves
    // the caller with a null handle.
    if (handle == nullptr) return E_POINTER;
    *handle = nullptr;
    if (api == nullptr) return E_FAIL;
    SimClientHandle h = 0;
    const int32_t r = api->open(&h, name);
    // A host that reports success but gives a zero handle counts as a failure too, and the caller
    // gets E_FAIL.
    if (r < 0 || h == 0) return result(r < 0 ? r : SIM_CLIENT_FAIL);
    *handle = reinterpret_cast<HANDLE>(h);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_Close(HANDLE handle) {
    // Frees the slot even if the host is absent or its close fails, so that a later connection can
    // use it and the old procedure is no longer called.
    for (Registration& r : registrations) {
        if (r.handle == handle) r = Registration{};
    }
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->close(client(handle))) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_AddToDataDefinition(HANDLE handle, DWORD definition, LPCSTR datum,
                                                                    LPCSTR units, DWORD datum_type, float epsilon,
                                                                    DWORD datum_id) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->add_to_data_definition(client(handle), definition, datum, units, datum_type,
                                                               epsilon, datum_id))
                          : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_SetDataOnSimObject(HANDLE handle, DWORD definition, DWORD object,
                                                                   DWORD flags, DWORD array_count, DWORD unit_size,
                                                                   void* data) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->set_data_on_sim_object(client(handle), definition, object, flags, array_count,
                                                               unit_size, data))
                          : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_MapClientEventToSimEvent(HANDLE handle, DWORD event, LPCSTR name) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->map_client_event_to_sim_event(client(handle), event, name)) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_AddClientEventToNotificationGroup(HANDLE handle, DWORD group,
                                                                                  DWORD event, BOOL maskable) {
    const SimClientApi* api = host_api();
    // BOOL is an int in which any non-zero value means true; the host gets exactly 1 or 0.
    return api != nullptr
               ? result(api->add_client_event_to_notification_group(client(handle), group, event, maskable ? 1 : 0))
               : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_RemoveClientEvent(HANDLE handle, DWORD group, DWORD event) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->remove_client_event(client(handle), group, event)) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_SetNotificationGroupPriority(HANDLE handle, DWORD group,
                                                                             DWORD priority) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->set_notification_group_priority(client(handle), group, priority)) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_SubscribeToSystemEvent(HANDLE handle, DWORD event, LPCSTR name) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->subscribe_to_system_event(client(handle), event, name)) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_RequestSystemState(HANDLE handle, DWORD request, LPCSTR state) {
    const SimClientApi* api = host_api();
    return api != nullptr ? result(api->request_system_state(client(handle), request, state)) : E_FAIL;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_CallDispatch(HANDLE handle, DispatchProc proc, void* context) {
    const SimClientApi* api = host_api();
    Registration* r = registration_for(handle);
    // The null handle has to be refused here, because registration_for(nullptr) matches the first
    // free slot and would return it as if it were registered.
    if (api == nullptr || r == nullptr || handle == nullptr) return E_FAIL;
    *r = Registration{handle, proc, context};
    return result(api->call_dispatch(client(handle), forward_message, r));
}

}  // extern "C"
