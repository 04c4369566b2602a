// The built Ardex_Kirsa_N2_V1_02.so as a host sees it: its two records, the seven gauges, start,
// frames served through the host's function table, published variables, and stop.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/host_abi.h"
#include "core/host_tokens.h"

namespace {

const char* const module_path = VOLMAR_BINARY_DIR "/lib/Ardex_Kirsa_N2_V1_02.so";

// A host table in plain C functions.
std::map<std::string, std::pair<void*, int32_t>> published;
std::map<int32_t, double> tokens;
std::vector<std::pair<uint32_t, int32_t>> events;
int64_t frame_clock = 0;
KeyboardHookProc hook = nullptr;

void publish(void* address, int32_t type, const char* name) { published[name] = {address, type}; }
void unpublish(const char* name) { published.erase(name); }
void bind(TokenVar* record, const char* name) {
    auto it = published.find(name);
    record->pointer = it == published.end() ? nullptr : it->second.first;
}
void read_token(TokenVar* record) {
    auto it = tokens.find(record->id);
    record->value = it == tokens.end() ? 0.0 : it->second;
}
void key_event(uint32_t id, int32_t value) { events.push_back({id, value}); }
int32_t no_var(const char*) { return -1; }
int64_t clock_now() { return frame_clock; }
int64_t clock_frequency() { return 18; }  // one count per frame
intptr_t hook_set(int32_t, KeyboardHookProc proc) {
    hook = proc;
    return 7;
}
int32_t hook_remove(intptr_t handle) {
    EXPECT_EQ(handle, 7);
    hook = nullptr;
    return 1;
}
int32_t program_name(char* buffer, int32_t size) {
    const char* name = "/nonexistent/sim/simulator";
    const int32_t n = static_cast<int32_t>(std::strlen(name));
    if (n + 1 > size) return 0;
    std::memcpy(buffer, name, static_cast<size_t>(n) + 1);
    return n;
}

HostFunctionTable make_table() {
    HostFunctionTable t{};
    t.entry[HOST_VAR_PUBLISH] = reinterpret_cast<void*>(publish);
    t.entry[HOST_VAR_UNPUBLISH] = reinterpret_cast<void*>(unpublish);
    t.entry[HOST_VAR_BIND] = reinterpret_cast<void*>(bind);
    t.entry[HOST_TOKEN_VAR_READ] = reinterpret_cast<void*>(read_token);
    t.entry[HOST_KEY_EVENT_SEND] = reinterpret_cast<void*>(key_event);
    t.entry[HOST_NAMED_VAR_FIND] = reinterpret_cast<void*>(no_var);
    t.entry[HOST_EXT_MAGIC] = reinterpret_cast<void*>(HOST_EXTENSION_MAGIC);
    t.entry[HOST_EXT_COUNTER_NOW] = reinterpret_cast<void*>(clock_now);
    t.entry[HOST_EXT_COUNTER_FREQUENCY] = reinterpret_cast<void*>(clock_frequency);
    t.entry[HOST_EXT_KEYBOARD_HOOK_SET] = reinterpret_cast<void*>(hook_set);
    t.entry[HOST_EXT_KEYBOARD_HOOK_REMOVE] = reinterpret_cast<void*>(hook_remove);
    t.entry[HOST_EXT_PROGRAM_FILE_NAME] = reinterpret_cast<void*>(program_name);
    return t;
}

struct Loaded {
    void* handle = nullptr;
    ImportTableRecord* import_table = nullptr;
    ModuleLinkageHead* linkage = nullptr;
    Loaded() {
        handle = dlopen(module_path, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            import_table = static_cast<ImportTableRecord*>(dlsym(handle, "ImportTable"));
            linkage = static_cast<ModuleLinkageHead*>(dlsym(handle, "Linkage"));
        }
    }
    ~Loaded() {
        if (handle != nullptr) dlclose(handle);
    }
    GaugeHeader* gauge(const char* name) const {
        for (GaugeHeader* const* g = linkage_gauges(linkage); *g != nullptr; ++g) {
            if (std::strcmp((*g)->name, name) == 0) return *g;
        }
        return nullptr;
    }
};

void click(GaugeHeader* g, int x, int y) {
    for (const MouseArea* a = g->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind == MOUSE_AREA_CLICK && x >= a->x && x < a->x + a->width && y >= a->y && y < a->y + a->height) {
            PixelPoint p{x, y};
            a->handler.click(&p, MOUSE_LEFTSINGLE);
            return;
        }
    }
    ADD_FAILURE() << "no area at " << x << "," << y;
}

}  // namespace

// ImportTable and Linkage with module id 0x13, version 0x800 and the seven gauges in order,
// each with header version 0x320, its width, elements, mouse list and the standard routines.
TEST(KirsaModuleLoader, ExportsItsRecords) {
    Loaded m;
    ASSERT_NE(m.handle, nullptr) << dlerror();
    ASSERT_NE(m.import_table, nullptr);
    ASSERT_NE(m.linkage, nullptr);
    EXPECT_EQ(m.import_table->panel_services.marker, IMPORT_MARKER_PANEL_SERVICES);
    EXPECT_EQ(m.import_table->panel_services.table, nullptr);
    EXPECT_EQ(m.import_table->end.marker, 0);
    EXPECT_EQ(m.linkage->module_id, 0x13);
    EXPECT_EQ(m.linkage->module_version, 0x800);
    EXPECT_EQ(m.linkage->reserved0, 0);
    EXPECT_EQ(m.linkage->reserved1, 0);
    struct Expected {
        const char* name;
        int32_t width;
    } expected[] = {{"Kirsa_UVI", 160}, {"Kirsa_PUR", 140}, {"Kirsa_SYS", 20}, {"DigTest", 120},
                    {"Kirsa_def_AP_Key", 15}, {"Koord_i", 120}, {"Koord_s", 120}};
    GaugeHeader* const* gauges = linkage_gauges(m.linkage);
    for (size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_NE(gauges[i], nullptr) << i;
        const GaugeHeader* g = gauges[i];
        EXPECT_STREQ(g->name, expected[i].name);
        EXPECT_EQ(g->width_mm, expected[i].width) << g->name;
        EXPECT_EQ(g->version, GAUGE_HEADER_VERSION) << g->name;
        EXPECT_NE(g->elements, nullptr) << g->name;
        EXPECT_NE(g->callback, nullptr) << g->name;
        ASSERT_NE(g->mouse_areas, nullptr) << g->name;
        EXPECT_EQ(g->mouse_areas[0].kind, MOUSE_AREA_BEGIN_GROUP) << g->name;
        for (auto* routine : {reinterpret_cast<void*>(g->query), reinterpret_cast<void*>(g->install),
                              reinterpret_cast<void*>(g->initialize), reinterpret_cast<void*>(g->update),
                              reinterpret_cast<void*>(g->generate), reinterpret_cast<void*>(g->plot),
                              reinterpret_cast<void*>(g->kill)}) {
            EXPECT_NE(routine, nullptr) << g->name;
        }
    }
    EXPECT_EQ(gauges[std::size(expected)], nullptr);
}

// Start installs the keyboard hook; the logic gauge publishes, computes on service 6 through
// the host's table and frame clock, and withdraws its names when killed; stop removes the hook.
TEST(KirsaModuleLoader, StartsFramesPublishesAndStops) {
    Loaded m;
    ASSERT_NE(m.handle, nullptr) << dlerror();
    HostFunctionTable table = make_table();
    m.import_table->panel_services.table = &table;
    m.linkage->module_start();
    EXPECT_NE(hook, nullptr);

    GaugeHeader* sys = m.gauge("Kirsa_SYS");
    GaugeHeader* pur = m.gauge("Kirsa_PUR");
    GaugeHeader* uvi = m.gauge("Kirsa_UVI");
    ASSERT_NE(sys, nullptr);
    for (GaugeHeader* const* g = linkage_gauges(m.linkage); *g != nullptr; ++g) {
        for (int code : {0, 1, 2, 3, 4, 5, 14}) (*g)->callback(*g, code, 0);
    }
    ASSERT_EQ(published.size(), 6u);
    EXPECT_EQ(published.at("Kirsa_N2_GOT").second, 0x22);
    EXPECT_EQ(published.at("Kirsa_N2_LBU").second, 0x21);

    tokens[HOST_TOKEN_BUS_VOLTAGE] = 27.0;
    tokens[HOST_TOKEN_SIM_RATE] = 256.0;
    tokens[HOST_TOKEN_LATITUDE] = 55.0 / 8.998425275576774e-6;
    auto frame = [&] {
        ++frame_clock;
        tokens[HOST_TOKEN_SIM_TIME] += 1.0 / 18.0;
        for (GaugeHeader* const* g = linkage_gauges(m.linkage); *g != nullptr; ++g) {
            (*g)->callback(*g, GAUGE_SERVICE_PRE_UPDATE, 0);
            (*g)->update(*g);
        }
    };
    click(pur, 320, 60);
    frame();
    click(pur, 320, 60);
    for (int i = 0; i < 200; ++i) frame();
    // In alignment: the crew takes the true position, the service button shortens the count.
    for (int i = 0; i < 8; ++i) click(uvi, 130, 450);  // parameter selector 1 → 9
    for (int i = 0; i < 7; ++i) click(uvi, 100, 450);  // back to 2
    click(uvi, 50, 55);
    frame();
    click(uvi, 300, 140);
    for (int i = 0; i < 600; ++i) frame();
    click(pur, 320, 60);
    frame();
    EXPECT_EQ(*static_cast<int32_t*>(published.at("Kirsa_N2_GOT").first), 1);

    for (GaugeHeader* const* g = linkage_gauges(m.linkage); *g != nullptr; ++g) {
        for (int code : {15, 12, 13}) (*g)->callback(*g, code, 0);
    }
    EXPECT_TRUE(published.empty());
    m.linkage->module_stop();
    EXPECT_EQ(hook, nullptr);
    m.import_table->panel_services.table = nullptr;
}

// Without a host table the module does nothing, and stop after it is safe, also twice.
TEST(KirsaModuleLoader, StopIsSafeAfterAFailedStart) {
    Loaded m;
    ASSERT_NE(m.handle, nullptr) << dlerror();
    m.linkage->module_start();
    GaugeHeader* sys = m.gauge("Kirsa_SYS");
    for (int code : {2, 4, 6, 12}) sys->callback(sys, code, 0);
    m.linkage->module_stop();
    m.linkage->module_stop();
    EXPECT_TRUE(published.empty());
}
