// The Windows platform layer against the system's own functions, run under Wine: the
// private-profile rules, the module's and the program's file names, the documents folder, the
// performance counter, the thread keyboard hook, and a module that runs without the client
// library. The host's services, when given, take precedence as on every platform.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bridge/sim_client_abi.h"
#include "host_adapter/sim_connect_client.h"
#include "platform/file_system.h"
#include "platform/hires_counter.h"
#include "platform/host_services.h"
#include "platform/keyboard_hook.h"
#include "platform/game_controllers.h"
#include "platform/profile.h"
#include "platform/sound_output.h"
#include "platform/window_lookup.h"
#include "platform/windows_path.h"

namespace {

// A folder of its own under the documents folder (the test runner points that at the run's).
std::string scratch_folder(const char* name) {
    char documents[MAX_PATH];
    EXPECT_TRUE(documents_folder(documents, sizeof documents));
    const std::string folder = std::string(documents) + "/platform_tests/" + name;
    EXPECT_TRUE(make_folders(folder.c_str()));
    return folder;
}

void write_text(const std::string& path, const char* text) {
    FILE* f = open_file(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

struct HostServicesReset : ::testing::Test {
    void TearDown() override { platform_set_host_services(PlatformHostServices{}); }
};

TEST(WindowsProfile, ReadsWithTheSystemRules) {
    const std::string file = scratch_folder("profile") + "/settings.cfg";
    write_text(file,
               "[System]\r\nRealism_Level = 2\r\nnegative=-3\r\ndigits=12abc\r\nword=abc\r\n"
               "quoted=\"  two words \"\r\n[sound]\r\nsound_on=0\r\n");
    struct Case {
        const char* section;
        const char* key;
        int32_t expected;
    };
    const Case cases[] = {
        {"system", "realism_level", 2},  // sections and keys without regard to case
        {"SYSTEM", "negative", -3},      // a sign
        {"system", "digits", 12},        // the leading digits
        {"system", "word", 0},           // no leading digit
        {"system", "missing", 77},       // a missing key: the default
        {"nowhere", "sound_on", 77},     // a missing section
        {"sound", "sound_on", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile_read_int(c.section, c.key, 77, file.c_str()), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(profile_read_int("system", "realism_level", 5, (file + ".missing").c_str()), 5);

    char text[16];
    EXPECT_EQ(profile_read_string("system", "quoted", "", text, sizeof text, file.c_str()), 12u);
    EXPECT_STREQ(text, "  two words ");  // matching quotes go, the blanks inside stay
    char small[4];
    EXPECT_EQ(profile_read_string("system", "quoted", "", small, sizeof small, file.c_str()), 3u);
    EXPECT_STREQ(small, "  t");
    EXPECT_EQ(profile_read_string("system", "missing", "dflt", text, sizeof text, file.c_str()), 4u);
    EXPECT_STREQ(text, "dflt");
}

TEST(WindowsProfile, WritesKeepTheRestOfTheFile) {
    const std::string file = scratch_folder("profile_write") + "/joy.cfg";
    write_text(file, "; the crew's file\r\n[joy_DI]\r\naxis_1=5\r\nbutton_1=7\r\n");
    EXPECT_TRUE(profile_write_int("JOY_DI", "AXIS_1", -12, file.c_str()));
    EXPECT_TRUE(profile_write_string("new", "key", "value", file.c_str()));
    EXPECT_EQ(profile_read_int("joy_DI", "axis_1", 0, file.c_str()), -12);
    EXPECT_EQ(profile_read_int("joy_DI", "button_1", 0, file.c_str()), 7);
    char text[16];
    profile_read_string("new", "key", "", text, sizeof text, file.c_str());
    EXPECT_STREQ(text, "value");
    FILE* f = open_file(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char first[32] = {};
    ASSERT_NE(std::fgets(first, sizeof first, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(first, "; the crew's file\r\n");
}

TEST(WindowsPaths, SeparatorsBetweenModulesAndSystem) {
    char out[16];
    EXPECT_TRUE(windows_native_path("C:/Sim/a.cfg", out, sizeof out));
    EXPECT_STREQ(out, "C:\\Sim\\a.cfg");
    EXPECT_FALSE(windows_native_path("C:/a/very/long/path.cfg", out, sizeof out));
    EXPECT_STREQ(out, "");
    char back[] = "C:\\Sim\\Gauges\\";
    windows_portable_path(back);
    EXPECT_STREQ(back, "C:/Sim/Gauges/");
}

TEST_F(HostServicesReset, FileNamesFromTheSystem) {
    static const char anchor = 0;
    char module[MAX_PATH];
    char program[MAX_PATH];
    ASSERT_TRUE(module_file_name(&anchor, module, sizeof module));
    ASSERT_TRUE(program_file_name(program, sizeof program));
    EXPECT_STREQ(module, program);  // the test is its own module
    EXPECT_EQ(std::strchr(module, '\\'), nullptr);
    EXPECT_EQ(module[1], ':');
    const std::string name = module;
    EXPECT_NE(name.find("/platform_windows_tests.exe"), std::string::npos) << name;

    // A name that does not fit is no name, never a cut one.
    char tiny[8];
    EXPECT_FALSE(module_file_name(&anchor, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}

TEST_F(HostServicesReset, ProgramFileNameFromTheHost) {
    PlatformHostServices services{};
    services.program_file_name = [](char* buffer, int32_t size) -> int32_t {
        const char name[] = "Z:\\sim\\volmar-host";
        if (size < static_cast<int32_t>(sizeof name)) return 0;
        std::memcpy(buffer, name, sizeof name);
        return static_cast<int32_t>(sizeof name - 1);
    };
    platform_set_host_services(services);
    char program[MAX_PATH];
    ASSERT_TRUE(program_file_name(program, sizeof program));
    EXPECT_STREQ(program, "Z:/sim/volmar-host");
}

TEST(WindowsFolders, DocumentsAndNestedFolders) {
    char documents[MAX_PATH];
    ASSERT_TRUE(documents_folder(documents, sizeof documents));
    const size_t length = std::strlen(documents);
    ASSERT_GT(length, 3u);
    EXPECT_NE(documents[length - 1], '/');
    const std::string nested = std::string(documents) + "/Volmar_MSRP/a/b";
    EXPECT_TRUE(make_folders(nested.c_str()));
    EXPECT_TRUE(make_folders(nested.c_str()));  // an existing folder is fine
    write_text(nested + "/log.txt", "x");
    const std::string file = nested + "/log.txt";
    EXPECT_FALSE(make_folders((file + "/below_a_file").c_str()));
    char resolved[MAX_PATH];
    ASSERT_TRUE(resolve_path_case(file.c_str(), resolved, sizeof resolved));
    EXPECT_EQ(file, resolved);
}

TEST_F(HostServicesReset, PerformanceCounterOrHostClock) {
    EXPECT_GT(hires_counter_frequency(), 1000);
    const int64_t a = hires_counter_now();
    Sleep(2);
    EXPECT_GT(hires_counter_now(), a);

    PlatformHostServices services{};
    services.counter_frequency = []() -> int64_t { return 18; };
    services.counter_now = []() -> int64_t { return 36; };
    platform_set_host_services(services);
    EXPECT_EQ(hires_counter_frequency(), 18);
    EXPECT_EQ(hires_counter_now(), 36);
}

intptr_t hook_proc(int32_t, uintptr_t, intptr_t) { return 0; }

TEST_F(HostServicesReset, ThreadKeyboardHook) {
    const intptr_t first = keyboard_hook_install(hook_proc);
    const intptr_t second = keyboard_hook_install(hook_proc);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    keyboard_hook_remove(first);
    keyboard_hook_remove(second);
    keyboard_hook_remove(0);  // nothing installed: nothing to do
    EXPECT_EQ(keyboard_key_state(VK_F24) & 0x8000, 0);  // not held

    static int removed = 0;
    PlatformHostServices services{};
    services.hook_set = [](int32_t type, KeyboardHookProc) -> intptr_t { return type == KEYBOARD_HOOK_TYPE ? 42 : 0; };
    services.hook_remove = [](intptr_t handle) -> int32_t {
        removed = static_cast<int>(handle);
        return 1;
    };
    services.key_state = [](int32_t) -> int16_t { return 1; };
    platform_set_host_services(services);
    EXPECT_EQ(keyboard_hook_install(hook_proc), 42);
    keyboard_hook_remove(42);
    EXPECT_EQ(removed, 42);
    EXPECT_EQ(keyboard_key_state(VK_SCROLL), 1);
}

int window_key_downs = 0;

LRESULT CALLBACK plain_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN) ++window_key_downs;
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND focused_test_window(const char* class_name) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = plain_window_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name;
    RegisterClassA(&window_class);
    HWND window = CreateWindowA(class_name, class_name, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                nullptr, window_class.hInstance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    return window;
}

// A key typed on the keyboard, by scan code (press and release), and the messages it causes
// handled until `done` holds (a second at the most).
template <typename Done>
void type_scan_code(uint16_t scan_code, Done done) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = scan_code;
    input.ki.dwFlags = KEYEVENTF_SCANCODE;
    SendInput(1, &input, sizeof input);
    input.ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    for (int wait = 0; wait < 100 && !done(); ++wait) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

struct HookRecord {
    int presses = 0;
    int releases = 0;
    int32_t scan_code = 0;
    int32_t repeat = 0;
    bool withhold = false;
    intptr_t handle = 0;
};
HookRecord hook_record;

intptr_t recording_hook(int32_t code, uintptr_t wparam, intptr_t lparam) {
    if (code == HC_ACTION) {
        (key_lparam_released(lparam) ? hook_record.releases : hook_record.presses) += 1;
        hook_record.scan_code = key_lparam_scan_code(lparam);
        hook_record.repeat = key_lparam_repeat(lparam);
        if (hook_record.withhold) return 1;
    }
    return keyboard_hook_next(hook_record.handle, code, wparam, lparam);
}

// The system calls the installed procedure on the panel thread for each key, with the scan
// code and repeat count in lparam; a non-zero result keeps the key from the window.
TEST_F(HostServicesReset, ThreadKeyboardHookSeesAndWithholdsKeys) {
    HWND window = focused_test_window("VolmarKeyWindow");
    ASSERT_NE(window, nullptr);
    hook_record = HookRecord{};
    hook_record.handle = keyboard_hook_install(recording_hook);
    ASSERT_NE(hook_record.handle, 0);

    constexpr uint16_t keypad_8 = 72;
    window_key_downs = 0;
    type_scan_code(keypad_8, [] { return hook_record.releases == 1 && window_key_downs == 1; });
    EXPECT_EQ(hook_record.presses, 1);
    EXPECT_EQ(hook_record.releases, 1);
    EXPECT_EQ(hook_record.scan_code, keypad_8);
    EXPECT_EQ(hook_record.repeat, 1);
    EXPECT_EQ(window_key_downs, 1);  // passed on

    hook_record.withhold = true;
    type_scan_code(keypad_8, [] { return hook_record.releases == 2; });
    EXPECT_EQ(hook_record.presses, 2);
    EXPECT_EQ(window_key_downs, 1);  // withheld

    keyboard_hook_remove(hook_record.handle);
    type_scan_code(keypad_8, [] { return window_key_downs == 2; });
    EXPECT_EQ(hook_record.presses, 2);  // removed: no longer called
    EXPECT_EQ(window_key_downs, 2);
    DestroyWindow(window);
}

TEST(WindowsWindows, LookupByClassName) {
    EXPECT_EQ(window_by_class("VolmarNoSuchWindowClass"), 0);
    EXPECT_EQ(window_by_class(""), 0);
    HWND window = focused_test_window("VolmarTestMainWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window_by_class("VolmarTestMainWindow"), reinterpret_cast<intptr_t>(window));
    DestroyWindow(window);
    EXPECT_EQ(window_by_class("VolmarTestMainWindow"), 0);
}

// Without SimConnect.dll on the library path the module has no client and runs on (this test
// runs without the stand-in library, the next one with it).
TEST(WindowsClientLibrary, MissingLibraryGivesNoClient) {
    EXPECT_EQ(sim_connect_client(), nullptr);
    sim_connect_release();
    EXPECT_EQ(sim_connect_client(), nullptr);
}

// With the library but no simulator behind it, the connection is refused: a zero handle, and
// every call on it does nothing.
TEST(WindowsClientLibraryPresent, RefusedConnectionLeavesAZeroHandle) {
    const SimClientApi* api = sim_connect_client();
    ASSERT_NE(api, nullptr);
    SimClientHandle handle = 1;
    EXPECT_LT(api->open(&handle, "Ardex_Volmar"), 0);
    EXPECT_EQ(handle, 0u);
    const double gallons = 1.0;
    EXPECT_LT(api->set_data_on_sim_object(0, 0, SIM_CLIENT_OBJECT_USER, 0, 0, sizeof gallons, &gallons), 0);
    EXPECT_LT(api->request_system_state(0, 0, "FlightLoaded"), 0);
    EXPECT_LT(api->close(0), 0);
    sim_connect_release();
}

// DirectInput with no controller attached (as under Wine here): nothing enumerated, and every
// call answers for "no controller".
TEST(WindowsControllers, NoControllerAttached) {
    controllers_open();
    EXPECT_EQ(controller_count(), 0);
    controllers_poll();
    EXPECT_EQ(controller_state(0).hats[0], controller_hat_centred);
    EXPECT_STREQ(controller_name(0), "");
    ControllerGuid guid{};
    EXPECT_FALSE(controller_guid(0, guid));
    EXPECT_EQ(controller_find(guid), -1);
    controllers_close();
    controllers_close();  // twice is harmless
}

// DirectSound: a WAV file becomes a buffer that plays and stops; without a sound device every
// call is harmless and nothing plays.
TEST(WindowsSound, BuffersFromWaveFiles) {
    const std::string folder = scratch_folder("sound");
    const std::string wave = folder + "/tone.wav";
    {
        constexpr uint32_t samples = 22050;
        const uint32_t data_bytes = samples * 2;
        unsigned char head[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                  1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
        const uint32_t riff = 36 + data_bytes;
        std::memcpy(head + 4, &riff, 4);
        std::memcpy(head + 40, &data_bytes, 4);
        FILE* f = open_file(wave.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(head, 1, sizeof head, f);
        for (uint32_t i = 0; i < samples; ++i) {
            const int16_t v = static_cast<int16_t>((i % 50) < 25 ? 8000 : -8000);
            std::fwrite(&v, 2, 1, f);
        }
        std::fclose(f);
    }
    write_text(folder + "/not_a_wave.wav", "RIFF....WAVEjunk");
    EXPECT_TRUE(sound_file_is_pcm_wave(wave.c_str()));
    EXPECT_FALSE(sound_file_is_pcm_wave((folder + "/not_a_wave.wav").c_str()));

    if (!sound_output_open()) {
        EXPECT_FALSE(sound_output_is_open());
        EXPECT_EQ(sound_buffer_load(wave.c_str()), -1);
        sound_buffer_play(0, true);
        EXPECT_FALSE(sound_buffer_playing(0));
        sound_output_close();
        GTEST_SKIP() << "no sound device here";
    }
    const int tone = sound_buffer_load(wave.c_str());
    ASSERT_GE(tone, 0);
    EXPECT_EQ(sound_buffer_load((folder + "/not_a_wave.wav").c_str()), -1);
    sound_buffer_set_attenuation(tone, -5000);  // held at -20 dB
    sound_buffer_play(tone, true);
    EXPECT_TRUE(sound_buffer_playing(tone));
    sound_buffer_stop(tone);
    EXPECT_FALSE(sound_buffer_playing(tone));
    sound_output_close();
    EXPECT_FALSE(sound_buffer_playing(tone));
}

}  // namespace

