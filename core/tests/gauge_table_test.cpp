// The gauge table as the host sees it: the 238 gauges in the order of Linkage with their
// names and widths, well-formed mouse lists, and the totals of areas, tooltips, cursors and
// mouse-flag combinations of the gauges whose areas the cockpit core gives.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/switch_states.h"
#include "core/tests/gauge_test_support.h"

namespace {

struct GaugeFact {
    const char* name;
    int32_t width_mm;
};

// The gauge list: names in table order with their default widths in millimetres.
constexpr GaugeFact gauge_list[] = {
    {"logic_started_in_2D", 20}, {"logic_started_in_VC", 20}, {"PultPos", 150}, {"COM_1", 150}, {"COM_2", 150},
    {"AGR_72", 150}, {"UprStoykRuchk", 100}, {"Tablo_pt125", 50}, {"Tablo_pt125_off", 50}, {"Tablo_bkk", 50},
    {"Tablo_bsg", 50}, {"Arret_CGV_K", 20}, {"TogglePanel_Nav_H", 30}, {"Otkl_Zvuk_Tablo", 50},
    {"Shturval", 489}, {"FlapsInd", 120}, {"Gear_Ind", 90}, {"Gear_Ind_VC_2P", 160}, {"IN_3_V", 62},
    {"PultVykl_L", 284}, {"PultVykl_R", 284}, {"JoyService", 480}, {"AP_Service", 610},
    {"AP_Service_Icon", 15}, {"AzsAvarOsvTrap", 17}, {"TabloVolmar_Centr", 342}, {"MultiIcon", 153},
    {"TabloVolmar_MK_L", 30}, {"TabloVolmar_MK_P", 30}, {"SpoilersThrottle", 80}, {"EUP_L", 100},
    {"EUP_P", 100}, {"ContrSVS", 20}, {"UVO", 100}, {"UVF", 100}, {"RV_5M_1", 100}, {"RV_5M_2", 100},
    {"RV_5M_2_1", 100}, {"TogglePanel_RSBN_Azim", 30}, {"AUASP", 100}, {"IKU", 100}, {"IKU_2P", 100},
    {"SPU", 100}, {"BrakeMan_L", 60}, {"BrakeMan_P", 60}, {"BrakeMan_S", 60}, {"ARK15_1_Pult", 190},
    {"ARK15_2_Pult", 190}, {"TogglePanel_Nav_AGB", 30}, {"TrimmEl_RV", 15}, {"AT_SpeedKey", 15},
    {"Trimm_RV_Lamp", 30}, {"Trimm_Elerons_Lamp", 30}, {"Trimm_RP_Lamp", 30}, {"msrp_pult", 150},
    {"FuelPult", 511}, {"IP_33_12", 90}, {"IP_33_34", 90}, {"Load_Panel", 258}, {"KeyHook", 35}, {"RUD", 281},
    {"PKP_L", 300}, {"PNP_L", 300}, {"PNP_P", 300}, {"PizmaPult", 300}, {"SAU_Pult_1", 150},
    {"PizmaPultPPK", 150}, {"TabloVolmar_1", 350}, {"TabloVolmar_2", 240}, {"TabloVolmar_RV", 105},
    {"TabloVolmar_SPOYL", 105}, {"RulInd", 105}, {"SAU_Pult_2", 330}, {"TabloVolmar_PNP", 129},
    {"TabloVolmar_PNP_P", 129}, {"SAU_Pult_3", 110}, {"USIM", 110}, {"UM_S", 110}, {"KursMP_ZPU_1", 180},
    {"KursMP_ZPU_2", 180}, {"KursMP_Pult_1", 180}, {"KursMP_Pult_2", 180}, {"RadikalPult", 180},
    {"KursMP_Selekt", 180}, {"ISD_1", 80}, {"ISD_2", 80}, {"ISA", 80}, {"BSKV_Pult", 180},
    {"TabloVolmar_3", 35}, {"TabloVolmar_engine", 35}, {"TabloVolmar_NoseWheel", 35}, {"TabloVolmar_ower", 70},
    {"TabloVolmar_NV", 105}, {"TabloVolmar_NV_1", 35}, {"BrakeLamp", 100}, {"OMI", 30}, {"azs36_ikv72_1", 15},
    {"azs36_ikv72_kurs_1", 15}, {"azs115_ikv72_1", 15}, {"azs36_ikv72_2", 15}, {"azs36_ikv72_kurs_2", 15},
    {"azs115_ikv72_2", 15}, {"azs36_ikv72_3", 15}, {"azs36_ikv72_kurs_3", 15}, {"azs115_ikv72_3", 15},
    {"azs200_pizma_pult", 15}, {"azs200_pizma_cvm", 15}, {"AZS_Test_1", 15}, {"AZS_Test_2", 15},
    {"AZS_Test_3", 15}, {"AZS_Test_4", 15}, {"AZS_Test_5", 15}, {"Key_Test_1", 15}, {"Key_Test_2", 15},
    {"ToggleJoyServ", 60}, {"AZS36_SSOS", 15}, {"OpenPanel_Nav", 30}, {"AZS_Nose_Gear_Contr", 15},
    {"TogglePanel_Test", 30}, {"AZS_GearSiren", 17}, {"AZS_AUASP_Test", 17}, {"AZS_AKKUM", 17},
    {"AZS_Zvonok_Opory", 17}, {"azs_osv_kil", 17}, {"AZS_Panel_Light", 15}, {"AZS_Pitot", 15},
    {"AZS_Anti_Ice", 15}, {"Spoilers_RUD_key", 15}, {"AZS_USH_Ind", 15}, {"ARK_VOR_1_Key", 15},
    {"ARK_VOR_2_Key", 15}, {"TogglePanel_PultPos", 30}, {"TogglePanel_Pizma_PVI", 30},
    {"TogglePanel_PizmaPPK", 30}, {"DigTest", 120}, {"DigTest_2", 120}, {"AnalogTest", 120},
    {"AZS_EUP_Left", 15}, {"AZS_EUP_Right", 15}, {"AZS_TKS_Left", 15}, {"AZS_TKS_Right", 15},
    {"AZS_CGV_Left", 15}, {"AZS_CGV_Right", 15}, {"AZS27_CGV_K", 15}, {"AZS36_1_CGV_K", 15},
    {"AZS36_2_CGV_K", 15}, {"AZS36_VK53_left", 15}, {"AZS36_VK53_right", 15}, {"AZS36_VK53_rezerv", 15},
    {"AZS27_VK53_left", 15}, {"AZS27_VK53_right", 15}, {"AZS27_VK53_rezerv", 15}, {"AZS_PT_125", 15},
    {"BKK_Test", 15}, {"AZS27_L_TKS", 15}, {"AZS27_P_TKS", 15}, {"AZS36_AGB_3", 15}, {"AZS27_L_BKK", 15},
    {"AZS27_P_BKK", 15}, {"AZS36_P_BKK", 15}, {"AZS36_P_1_BKK", 15}, {"AZS27_L_SNP", 15}, {"AZS27_P_SNP", 15},
    {"AZS27_L_CGV_L", 15}, {"AZS27_P_CGV_P", 15}, {"AZS_TKS_Obogrev", 15}, {"AZS_BKK_vkl", 15},
    {"AZS_Signal_AG_1", 15}, {"AZS_Signal_AG_2", 15}, {"AZS27_L_VBE", 15}, {"AZS27_P_VBE", 15},
    {"AZS27_SAU_OSN", 15}, {"AZS27_SAU_DUBL", 15}, {"AZS27_Ruchn_RMT", 15}, {"AZS27_AvarOtklRM", 15},
    {"AZS27_SignalNavSyst", 15}, {"AZS115_SAU_OSN", 15}, {"AZS115_SAU_DUBL", 15}, {"AZS115_RuchnTrimRV", 15},
    {"AZS115_SoundSAU", 15}, {"AZS36_SAU_OSN", 15}, {"AZS36_SAU_DUBL", 15}, {"AZS36_UkazatZakr", 15},
    {"AZS_DISS_Rezim", 15}, {"AZS_DISS_SushaMore", 15}, {"AZS27_SVS_L", 15}, {"AZS27_SVS_P", 15},
    {"AZS27_SVS", 15}, {"AZS27_SVS_Obogr", 15}, {"AZS115_SVS", 15}, {"AZS36_SVS_Vent_L", 15},
    {"AZS36_SVS_Vent_P", 15}, {"AZS27_DISS", 15}, {"AZS36_DISS", 15}, {"AZS115_DISS", 15}, {"AZS_RV_5_1", 32},
    {"AZS_RV_5_2", 32}, {"AZS27_RV_5_1", 15}, {"AZS27_RV_5_2", 15}, {"AZS115_RV_5_1", 15},
    {"AZS115_RV_5_2", 15}, {"AZS36_APS_O", 15}, {"AZS36_APS_D", 15}, {"AZS27_APS_O", 15}, {"AZS27_APS_D", 15},
    {"AZS27_NV_PB", 15}, {"AZS36_NV_PB", 15}, {"AZS115_NV_PB", 15}, {"AZS27_RSBN", 15}, {"AZS36_RSBN", 15},
    {"AZS115_RSBN", 15}, {"AZS27_KursMP_1", 15}, {"AZS27_KursMP_2", 15}, {"AZS36_KursMP_1", 15},
    {"AZS36_KursMP_2", 15}, {"AZS27_RMI_1", 15}, {"AZS27_RMI_2", 15}, {"AZS27_ARK_1", 15}, {"AZS27_ARK_2", 15},
    {"AZS115_ARK_1", 15}, {"AZS115_ARK_2", 15}, {"AZS27_SD_67", 15}, {"AZS27_SDK_67", 15}, {"AZS36_SD_67", 15},
    {"AZS36_SDK_67", 15}, {"AZS27_AT_O", 15}, {"AZS27_AT_D", 15}, {"AZS36_AT_O", 15}, {"AZS36_AT_D", 15},
    {"AZS115_AT_O", 15}, {"AZS115_AT_D", 15}, {"AZS_AT_Muft_1", 15}, {"AZS_AT_Muft_2", 15},
    {"AZS_AT_Muft_3", 15}, {"AZS_AT_Muft_4", 15}, {"TogglePanel_RUD", 30}, {"tumbler_I1_NV_I2", 30},
    {"diss_ind_w_us", 400},
};

}  // namespace

// Linkage of the built module lists the 238 gauges in table order, each with its width, the
// header version and the seven standard routines, and ends with a null pointer.
TEST(GaugeTable, LinkageHoldsTheGaugeListInOrder) {
    void* handle = dlopen(VOLMAR_BINARY_DIR "/lib/Ardex_VolmarX.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto* linkage = static_cast<const ModuleLinkageHead*>(dlsym(handle, "Linkage"));
    ASSERT_NE(linkage, nullptr);
    GaugeHeader* const* gauges = linkage_gauges(linkage);
    ASSERT_EQ(std::size(gauge_list), 238u);
    for (size_t i = 0; i < std::size(gauge_list); ++i) {
        ASSERT_NE(gauges[i], nullptr) << "entry " << i;
        EXPECT_STREQ(gauges[i]->name, gauge_list[i].name) << "entry " << i;
        EXPECT_EQ(gauges[i]->width_mm, gauge_list[i].width_mm) << gauge_list[i].name;
        EXPECT_EQ(gauges[i]->version, GAUGE_HEADER_VERSION) << gauge_list[i].name;
        EXPECT_NE(gauges[i]->elements, nullptr) << gauge_list[i].name;
        EXPECT_TRUE(gauges[i]->query && gauges[i]->install && gauges[i]->initialize && gauges[i]->update &&
                    gauges[i]->generate && gauges[i]->plot && gauges[i]->kill)
            << gauge_list[i].name;
    }
    EXPECT_EQ(gauges[std::size(gauge_list)], nullptr);
    dlclose(handle);
}

// Every gauge has a mouse list that begins with a group and ends with end-group, end; the
// click areas have a handler or a host event; tooltips carry their argument count.
TEST(GaugeTable, EveryMouseListIsWellFormed) {
    for (const auto& g : gauge_test::all_gauges()) {
        const gauge::MouseListCounts c = gauge::count_mouse_list(g.header->mouse_areas);
        EXPECT_TRUE(c.well_formed) << g.name;
        for (const MouseArea* a = g.header->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
            if (a->kind == MOUSE_AREA_CLICK) {
                EXPECT_TRUE(a->handler.click != nullptr || a->event_id != 0) << g.name;
                EXPECT_EQ(a->help_id, 0) << g.name;
            }
            if (a->kind == MOUSE_AREA_TOOLTIP) {
                EXPECT_GE(a->event_id, 0) << g.name;
                EXPECT_LE(a->event_id, 2) << g.name;
                EXPECT_EQ(a->event_id == 0, a->data == nullptr) << g.name;
            }
        }
    }
}

namespace {

// Click areas and tooltips of the gauges whose areas the cockpit core gives, by gauge (the
// 134 breakers and switches are counted by pattern below). A system gauge that carries core
// tooltips (BSKV_Pult) has its click areas counted by its system's tests.
struct AreaFact {
    const char* name;
    int areas;
    int tooltips;
};
constexpr int areas_of_its_system = -1;
constexpr AreaFact core_areas[] = {
    {"TogglePanel_Nav_H", 1, 0}, {"AP_Service_Icon", 1, 0}, {"TogglePanel_RSBN_Azim", 1, 0},
    {"TogglePanel_Nav_AGB", 1, 0}, {"ToggleJoyServ", 1, 0}, {"TogglePanel_Test", 1, 0},
    {"TogglePanel_PultPos", 1, 0}, {"TogglePanel_Pizma_PVI", 1, 0}, {"TogglePanel_PizmaPPK", 1, 0},
    {"TogglePanel_RUD", 1, 0}, {"OpenPanel_Nav", 1, 0}, {"MultiIcon", 18, 0},
    {"COM_1", 6, 0}, {"COM_2", 6, 0}, {"UVO", 2, 1}, {"UVF", 2, 1}, {"BSKV_Pult", areas_of_its_system, 2},
    {"Shturval", 2, 1}, {"TrimmEl_RV", 2, 0}, {"UprStoykRuchk", 3, 0}, {"SpoilersThrottle", 7, 0},
    {"Load_Panel", 12, 0}, {"RUD", 5, 0}, {"KeyHook", 1, 0},
    {"TabloVolmar_Centr", 1, 0}, {"TabloVolmar_1", 2, 0}, {"TabloVolmar_2", 1, 0}, {"Trimm_RV_Lamp", 1, 0},
    {"DigTest", 0, 0}, {"DigTest_2", 0, 0}, {"AnalogTest", 0, 0},
};

// Areas per switch pattern: 115 toggles of one area, the covered switches, the battery switch,
// the two test switches of two areas, the three-position switch, the emergency light, the
// selectors of three areas, the steering selector, two host-state switches, two buttons.
constexpr int switch_areas = 115 * 1 + 7 * 1 + 1 + 2 * 2 + 3 + 1 + 3 + 3 + 1 + 2 + 2;
// Tooltips on switches: AZS_Panel_Light, ARK_VOR_1_Key, ARK_VOR_2_Key, AZS_Pitot, AZS_Anti_Ice,
// AZS_DISS_Rezim, AZS_RV_5_1, AZS_RV_5_2.
constexpr int switch_tooltips = 8;

bool is_switch_gauge(const std::string& name) {
#define VOLMAR_TEST_IS_SWITCH(gauge, load) \
    if (name == #gauge) return true;
    VOLMAR_SWITCH_STATES(VOLMAR_TEST_IS_SWITCH)
#undef VOLMAR_TEST_IS_SWITCH
    return false;
}

}  // namespace

// The core's gauges hold the click areas and tooltips of the table, all thirteen tooltips of
// the cockpit among them; cursors and mouse-flag combinations add up to the same areas.
TEST(GaugeTable, CoreAreaTotals) {
    std::map<std::string, const AreaFact*> facts;
    for (const AreaFact& f : core_areas) facts[f.name] = &f;
    int areas = 0, tooltips = 0, hand = 0, up = 0, down = 0, switches = 0, switch_tips = 0;
    std::map<uint32_t, int> flags;
    for (const auto& g : gauge_test::all_gauges()) {
        const gauge::MouseListCounts c = gauge::count_mouse_list(g.header->mouse_areas);
        const bool is_switch = is_switch_gauge(g.name);
        const auto it = facts.find(g.name);
        if (it != facts.end() && it->second->areas == areas_of_its_system) {
            EXPECT_EQ(c.tooltips, it->second->tooltips) << g.name;
            tooltips += c.tooltips;
            continue;
        }
        if (it != facts.end()) {
            EXPECT_EQ(c.click_areas, it->second->areas) << g.name;
            EXPECT_EQ(c.tooltips, it->second->tooltips) << g.name;
        } else if (is_switch) {
            switches += c.click_areas;
            switch_tips += c.tooltips;
        } else {
            continue;  // a system's gauge: its areas come with the system
        }
        areas += c.click_areas;
        tooltips += c.tooltips;
        hand += c.hand;
        up += c.up_arrow;
        down += c.down_arrow;
        for (const MouseArea* a = g.header->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
            if (a->kind == MOUSE_AREA_CLICK) ++flags[a->mouse_flags];
        }
    }
    EXPECT_EQ(switches, switch_areas);
    EXPECT_EQ(switch_tips, switch_tooltips);
    EXPECT_EQ(areas, 224);
    EXPECT_EQ(tooltips, 13);
    EXPECT_EQ(hand, 194);
    EXPECT_EQ(up, 15);
    EXPECT_EQ(down, 15);
    const std::map<uint32_t, int> expected_flags = {
        {0x20000000u, 175}, {0x20200000u, 16}, {0xA0000000u, 12}, {0xA0200000u, 14},
        {0xA0210000u, 2},   {0xA0020000u, 4},  {0x20C20000u, 1},
    };
    EXPECT_EQ(flags, expected_flags);
}

namespace {

// Click areas of the systems' own panels by gauge, with their cursors: a control that lowers a
// value or steps back has the down arrow, one that raises it or steps on the up arrow, every
// other button, switch and key the hand. (BSKV_Pult's two tooltips are the core's, above.)
struct SystemAreaFact {
    const char* name;
    int areas;
    int hand;
    int up;
    int down;
};
constexpr SystemAreaFact system_areas[] = {
    // the NV: approach pattern, input panel, card reader
    {"PultPos", 24, 12, 6, 6}, {"PizmaPult", 32, 32, 0, 0}, {"PizmaPultPPK", 4, 2, 1, 1},
    // the autopilot: service page, control panels, speed rocker, director and situation indicators
    {"AP_Service", 15, 3, 6, 6}, {"SAU_Pult_1", 8, 2, 3, 3}, {"SAU_Pult_2", 15, 11, 2, 2},
    {"SAU_Pult_3", 15, 15, 0, 0}, {"AT_SpeedKey", 2, 0, 1, 1}, {"PKP_L", 2, 0, 1, 1}, {"PNP_L", 2, 0, 1, 1},
    {"PNP_P", 2, 0, 1, 1},
    // radio navigation: RSBN, ADF and intercom, VOR/ILS, source selectors, lighting panels
    {"RadikalPult", 4, 2, 1, 1}, {"ARK15_1_Pult", 14, 2, 6, 6}, {"ARK15_2_Pult", 14, 2, 6, 6},
    {"SPU", 3, 1, 1, 1}, {"KursMP_Pult_1", 10, 6, 2, 2}, {"KursMP_Pult_2", 10, 6, 2, 2},
    {"KursMP_ZPU_1", 2, 0, 1, 1}, {"KursMP_ZPU_2", 2, 0, 1, 1}, {"KursMP_Selekt", 3, 3, 0, 0},
    {"TabloVolmar_PNP", 3, 3, 0, 0}, {"TabloVolmar_PNP_P", 3, 3, 0, 0}, {"PultVykl_L", 7, 7, 0, 0},
    {"PultVykl_R", 8, 8, 0, 0},
    // gyro units and standby horizon
    {"BSKV_Pult", 12, 6, 3, 3}, {"AGR_72", 3, 1, 1, 1},
    // joystick service page, recorder, fuel, air data and Doppler
    {"JoyService", 24, 4, 10, 10}, {"msrp_pult", 21, 3, 9, 9}, {"FuelPult", 15, 15, 0, 0},
    {"ContrSVS", 1, 1, 0, 0}, {"diss_ind_w_us", 3, 3, 0, 0},
    // instruments: speed indicator, radio altimeters, course indicators
    {"USIM", 5, 5, 0, 0}, {"RV_5M_1", 2, 0, 1, 1}, {"RV_5M_2", 2, 0, 1, 1}, {"RV_5M_2_1", 2, 0, 1, 1},
    {"IKU", 2, 2, 0, 0}, {"IKU_2P", 2, 2, 0, 0},
};

}  // namespace

// The whole cockpit: every system panel holds its own click areas and cursors, every gauge that
// is neither a core gauge, a switch nor a system panel has none, and all 238 gauges together
// hold 522 click areas and 13 tooltips, 356 of the areas with the hand, 83 with the up arrow
// and 83 with the down arrow.
TEST(GaugeTable, WholeTableAreaTotals) {
    std::map<std::string, const SystemAreaFact*> panels;
    for (const SystemAreaFact& f : system_areas) panels[f.name] = &f;
    std::map<std::string, const AreaFact*> core;
    for (const AreaFact& f : core_areas) core[f.name] = &f;
    int areas = 0, tooltips = 0, hand = 0, up = 0, down = 0, without_areas = 0, seen_panels = 0;
    for (const auto& g : gauge_test::all_gauges()) {
        const gauge::MouseListCounts c = gauge::count_mouse_list(g.header->mouse_areas);
        areas += c.click_areas;
        tooltips += c.tooltips;
        hand += c.hand;
        up += c.up_arrow;
        down += c.down_arrow;
        // Every click area has one of the three cursors.
        EXPECT_EQ(c.hand + c.up_arrow + c.down_arrow, c.click_areas) << g.name;
        if (const auto it = panels.find(g.name); it != panels.end()) {
            ++seen_panels;
            EXPECT_EQ(c.click_areas, it->second->areas) << g.name;
            EXPECT_EQ(c.hand, it->second->hand) << g.name;
            EXPECT_EQ(c.up_arrow, it->second->up) << g.name;
            EXPECT_EQ(c.down_arrow, it->second->down) << g.name;
        } else if (core.count(g.name) == 0 && !is_switch_gauge(g.name)) {
            EXPECT_EQ(c.click_areas, 0) << g.name << " has areas that no table above gives";
            ++without_areas;
        }
    }
    EXPECT_EQ(seen_panels, static_cast<int>(std::size(system_areas)));
    // The instruments without knobs, the lamps and annunciators and the two logic gauges.
    EXPECT_EQ(without_areas, 37);
    EXPECT_EQ(areas, 522);
    EXPECT_EQ(tooltips, 13);
    EXPECT_EQ(hand, 356);
    EXPECT_EQ(up, 83);
    EXPECT_EQ(down, 83);
}

// Elements carry the image flags of the table: 3, and 7 on lit layers; icons know their
// picture count and have one value source. (The two logic gauges draw nothing.)
TEST(GaugeTable, ElementFlagsAndValueSources) {
    for (const auto& g : gauge_test::all_gauges()) {
        if (std::string(g.name).rfind("logic_", 0) == 0) continue;
        for (const GaugeElement* e : gauge_test::elements(g.header)) {
            EXPECT_TRUE(e->image_flags == 3 || e->image_flags == 7) << g.name;
            if (e->kind == GAUGE_ELEMENT_STATIC) {
                EXPECT_EQ(e->value_count, 0) << g.name;
            }
            if (e->kind == GAUGE_ELEMENT_ICON) {
                EXPECT_EQ(e->value_count, 1) << g.name;
                EXPECT_GT(e->picture_count, 0) << g.name;
            }
        }
    }
}

// Every gauge is drawn by its owner: no element keeps the background a system's gauge shows
// before it is drawn, and the kinds that only some gauges use stay with those gauges (strings
// on the text pages, sliders on the lever and position indicators, sprites on the instruments
// whose parts move and turn).
TEST(GaugeTable, ElementKindsStayWithTheirGauges) {
    const std::map<int32_t, std::set<std::string>> only_in = {
        {GAUGE_ELEMENT_STRING, {"AP_Service", "JoyService", "Load_Panel", "DigTest", "DigTest_2"}},
        {GAUGE_ELEMENT_SLIDER, {"FlapsInd", "JoyService", "PKP_L", "RUD", "RulInd", "SpoilersThrottle"}},
        {GAUGE_ELEMENT_SPRITE,
         {"AGR_72", "AUASP", "EUP_L", "EUP_P", "IKU", "IKU_2P", "PKP_L", "PNP_L", "PNP_P", "UprStoykRuchk"}},
    };
    std::map<int32_t, std::set<std::string>> seen;
    for (const auto& g : gauge_test::all_gauges()) {
        for (const GaugeElement* e : gauge_test::elements(g.header)) {
            EXPECT_NE(e->bitmap_id, bitmap::system_gauge) << g.name;
            if (only_in.count(e->kind) != 0) {
                EXPECT_EQ(only_in.at(e->kind).count(g.name), 1u) << g.name << " element kind " << e->kind;
                seen[e->kind].insert(g.name);
            }
        }
    }
    for (const auto& [kind, gauges] : only_in) EXPECT_EQ(seen[kind], gauges) << "element kind " << kind;
}
