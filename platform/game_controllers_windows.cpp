// The game-controller layer on DirectInput 8: the attached game controllers enumerated once,
// each with the extended joystick data format, read in the background without exclusive
// access, axes ranged to the module's −16383..+16383, polled under the layer's critical
// section.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/controller_table.h"
#include "platform/window_lookup.h"

namespace {

constexpr const char* host_window_class = "FS98MAIN";
constexpr DWORD hat_centred_low_word = 0xFFFF;  // a centred point-of-view reads 0xFFFF in its low word

// The axes of the extended joystick state the layer reads, in this order.
constexpr DWORD axis_offsets[] = {DIJOFS_X,  DIJOFS_Y,  DIJOFS_Z,         DIJOFS_RX,
                                  DIJOFS_RY, DIJOFS_RZ, DIJOFS_SLIDER(0), DIJOFS_SLIDER(1)};
constexpr int standard_axes = static_cast<int>(std::size(axis_offsets));

struct ControllerRecord : ControllerEntry {
    IDirectInputDevice8A* device = nullptr;
    DWORD axis_offset[controller_axis_max] = {};  // the state offsets of the axes present
    char axis_names[controller_axis_max][controller_name_size] = {};
};

ControllerRecord records[controller_max];
int count = 0;
bool opened = false;
IDirectInput8A* input = nullptr;

struct Lock {
    CRITICAL_SECTION section;
    Lock() { InitializeCriticalSection(&section); }
    ~Lock() { DeleteCriticalSection(&section); }
};
Lock layer_lock;
struct Guard {
    Guard() { EnterCriticalSection(&layer_lock.section); }
    ~Guard() { LeaveCriticalSection(&layer_lock.section); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

HINSTANCE own_module() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&own_module), &module);
    return module;
}

HWND cooperation_window() {
    HWND window = reinterpret_cast<HWND>(window_by_class(host_window_class));
    return window != nullptr ? window : GetDesktopWindow();
}

int32_t hat_reading(DWORD pov) {
    return LOWORD(pov) == hat_centred_low_word ? controller_hat_centred : static_cast<int32_t>(pov);
}

void describe(ControllerRecord& r) {
    for (DWORD offset : axis_offsets) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof object;
        if (r.axes >= controller_axis_max ||
            FAILED(r.device->GetObjectInfo(&object, offset, DIPH_BYOFFSET))) {
            continue;
        }
        DIPROPRANGE range{};
        range.diph.dwSize = sizeof range;
        range.diph.dwHeaderSize = sizeof range.diph;
        range.diph.dwObj = offset;
        range.diph.dwHow = DIPH_BYOFFSET;
        range.lMin = -controller_axis_limit;
        range.lMax = controller_axis_limit;
        r.device->SetProperty(DIPROP_RANGE, &range.diph);
        r.axis_offset[r.axes] = offset;
        std::snprintf(r.axis_names[r.axes], controller_name_size, "%s", object.tszName);
        ++r.axes;
    }
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    if (SUCCEEDED(r.device->GetCapabilities(&caps))) {
        r.buttons = std::clamp(static_cast<int>(caps.dwButtons), 0, controller_button_max);
        r.hats = std::clamp(static_cast<int>(caps.dwPOVs), 0, controller_hat_max);
    }
}

BOOL CALLBACK add_controller(LPCDIDEVICEINSTANCEA instance, LPVOID) {
    if (count >= controller_max) return DIENUM_STOP;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(input->CreateDevice(instance->guidInstance, &device, nullptr)) || device == nullptr) {
        return DIENUM_CONTINUE;
    }
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick2)) ||
        FAILED(device->SetCooperativeLevel(cooperation_window(), DISCL_BACKGROUND | DISCL_NONEXCLUSIVE))) {
        device->Release();
        return DIENUM_CONTINUE;
    }
    ControllerRecord& r = records[count++];
    r = ControllerRecord{};
    r.device = device;
    static_assert(sizeof r.guid.bytes == sizeof instance->guidInstance, "16-byte identifiers");
    std::memcpy(r.guid.bytes, &instance->guidInstance, sizeof r.guid.bytes);
    std::snprintf(r.name, sizeof r.name, "%s", instance->tszProductName);
    describe(r);
    r.state = controller_idle_state();
    device->Acquire();
    return DIENUM_CONTINUE;
}

bool read(ControllerRecord& r) {
    DIJOYSTATE2 js{};
    HRESULT result = r.device->Poll();
    if (SUCCEEDED(result) || result == DI_NOEFFECT) {
        result = r.device->GetDeviceState(sizeof js, &js);
    }
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
        // Lost: acquired again first.
        if (FAILED(r.device->Acquire())) return false;
        r.device->Poll();
        result = r.device->GetDeviceState(sizeof js, &js);
    }
    if (FAILED(result)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&js);
    for (int a = 0; a < r.axes; ++a) {
        LONG value = 0;
        std::memcpy(&value, bytes + r.axis_offset[a], sizeof value);
        r.state.axes[a] = std::clamp<int32_t>(value, -controller_axis_limit, controller_axis_limit);
    }
    for (int b = 0; b < r.buttons; ++b) r.state.buttons[b] = (js.rgbButtons[b] & controller_button_down) != 0 ? controller_button_down : 0;
    for (int h = 0; h < r.hats; ++h) r.state.hats[h] = hat_reading(js.rgdwPOV[h]);
    return true;
}

}  // namespace

bool controllers_open() {
    Guard guard;
    if (opened) return count > 0;
    opened = true;
    count = 0;
    if (FAILED(DirectInput8Create(own_module(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&input), nullptr)) ||
        input == nullptr) {
        input = nullptr;
        return false;
    }
    input->EnumDevices(DI8DEVCLASS_GAMECTRL, add_controller, nullptr, DIEDFL_ATTACHEDONLY);
    return count > 0;
}

void controllers_close() {
    Guard guard;
    if (!opened) return;
    for (int i = 0; i < count; ++i) {
        if (records[i].device != nullptr) {
            records[i].device->Unacquire();
            records[i].device->Release();
        }
        records[i] = ControllerRecord{};
    }
    count = 0;
    if (input != nullptr) input->Release();
    input = nullptr;
    opened = false;
}

int controller_layer_count() { return count; }
const ControllerEntry& controller_layer_entry(int index) { return records[index]; }

void controller_layer_axis_name(int index, int axis, char* buffer, size_t size) {
    std::snprintf(buffer, size, "%s", records[index].axis_names[axis]);
}

void controllers_poll() {
    Guard guard;
    if (!opened || count == 0) return;
    for (int i = 0; i < count; ++i) {
        ControllerRecord& r = records[i];
        if (r.device == nullptr || !read(r)) {
            // Until it is back: the axes stay where they were, nothing is held.
            std::memset(r.state.buttons, 0, sizeof r.state.buttons);
            std::fill(std::begin(r.state.hats), std::end(r.state.hats), controller_hat_centred);
        }
    }
}

