// kirsa_ppm.cfg: the path under the simulator folder, the stored waypoints and their text form,
// the settings with their defaults, and the requests that read them.
#include "inertial_unit/tests/kirsa_rig.h"

#include "inertial_unit/ppm_file.h"

using namespace kirsa;
using kirsa_test::Rig;

// The text form of stored waypoints: degrees, '*', minutes; a leading '-' negates the whole
// coordinate.
TEST(PpmFile, StoredWaypointText) {
    struct Case {
        const char* text;
        double lat, lon;
    } cases[] = {
        {"55*45.3,37*30.25", 55.755, 37.50416666666667},
        {"-0*30,-0*15", -0.5, -0.25},
        {"-33*52.5,151*12.6", -33.875, 151.21},
        {"1*0,1*0", 1.0, 1.0},
        {"48,2*30", 48.0, 2.5},          // no minutes in the latitude
        {" 10*6 , -20*30", 10.1, -20.5}, // blanks around the parts
        {"garbage", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double lat = 0, lon = 0;
        parse_stored_waypoint(c.text, lat, lon);
        EXPECT_NEAR(lat, c.lat, 1e-12) << c.text;
        EXPECT_NEAR(lon, c.lon, 1e-12) << c.text;
    }
}

// The file is found under gauges/kirsa_cfg/ of the program's folder in any letter case; the
// whole store is read with the default for missing keys, and route 0 is copied to 1..9.
TEST(PpmFile, ReadsTheStoreAndCopiesRouteZero) {
    const std::string root = kirsa_test::make_sim_root("store",
                                                       "[SYS]\r\nkirsa_kp=45\r\n"
                                                       "[PPM]\r\nppm_01=-0*30,-0*15\r\nPPM_05=55*45.3,37*30.25\r\n"
                                                       "ppm_10=9*0,9*0\r\nppm_39=10*0,20*0\r\n",
                                                       "Gauges", "Kirsa_Cfg");
    Rig rig(root);
    EXPECT_EQ(std::string(config_path()), root + "/gauges/kirsa_cfg/kirsa_ppm.cfg");
    read_waypoint_file();
    EXPECT_DOUBLE_EQ(store.lat[1], -0.5);
    EXPECT_DOUBLE_EQ(store.lon[1], -0.25);
    EXPECT_NEAR(store.lat[5], 55.755, 1e-12);
    EXPECT_DOUBLE_EQ(store.lat[2], unset_lat);  // missing: "1*0,1*0", a gap of the route
    EXPECT_DOUBLE_EQ(store.lon[12], unset_lon);
    EXPECT_DOUBLE_EQ(store.lat[10], 0.0);  // keys ending in 0 do not exist
    EXPECT_DOUBLE_EQ(store.lon[39], 20.0);

    rig.mode_up(1);  // powered, not reset
    route.point[0] = {12.0, 34.0};
    rig.click(gauge_header_Kirsa_UVI, 10, 10);  // read the file and copy route 0
    rig.frame();
    EXPECT_DOUBLE_EQ(route.point[1].lat, -0.5);
    EXPECT_NEAR(route.point[5].lon, 37.50416666666667, 1e-12);
    EXPECT_DOUBLE_EQ(route.point[9].lat, unset_lat);
    EXPECT_DOUBLE_EQ(route.point[0].lat, 12.0);  // waypoint 0 kept
}

// Settings: built-in values until the first read, the file's values or the defaults after it.
TEST(PpmFile, SettingsWithDefaults) {
    Settings built_in;
    EXPECT_EQ(built_in.kp, 60.0);
    EXPECT_EQ(built_in.kd, 100.0);
    EXPECT_EQ(built_in.bank_time_s, 3.5);
    EXPECT_EQ(built_in.vibr_kontrol, 0);
    EXPECT_EQ(built_in.perc_pogr, 0.23);

    const std::string root = kirsa_test::make_sim_root(
        "settings", "[sys]\r\nKIRSA_KP = 45.5\r\nkirsa_kd=nan\r\nvibr_kontrol=2.9\r\nperc_pogr=abc\r\n");
    Rig rig(root);
    EXPECT_EQ(settings.kp, 60.0);  // not read before the first update of the display
    rig.frame();
    EXPECT_EQ(settings.kp, 45.5);
    EXPECT_EQ(settings.kd, 100.0);        // not a number: the default
    EXPECT_EQ(settings.bank_time_s, 3.5);  // missing: the default
    EXPECT_EQ(settings.vibr_kontrol, 2);   // a whole number
    EXPECT_EQ(settings.perc_pogr, 0.0);    // no number: 0, as the C conversion reads it

    // No file at all: the file's defaults, with the vibration check on.
    Rig none("");
    none.frame();
    EXPECT_EQ(settings.kp, 60.0);
    EXPECT_EQ(settings.vibr_kontrol, 1);
}

// The lamp test asks for the settings and the file; the requests are served at the end of the
// next update of Kirsa_UVI in the order file, copy, settings.
TEST(PpmFile, RequestsAreServedByTheDisplay) {
    const std::string root = kirsa_test::make_sim_root("requests", "[SYS]\r\nkirsa_kp=10\r\n[PPM]\r\nppm_01=5*0,6*0\r\n");
    Rig rig(root);
    rig.frame();
    EXPECT_EQ(settings.kp, 10.0);
    kirsa_test::make_sim_root("requests", "[SYS]\r\nkirsa_kp=20\r\n[PPM]\r\nppm_01=7*0,8*0\r\n");
    rig.click(gauge_header_Kirsa_PUR, 60, 90);
    gauge_header_Kirsa_SYS.callback(&gauge_header_Kirsa_SYS, GAUGE_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(settings.kp, 10.0);
    gauge_header_Kirsa_UVI.callback(&gauge_header_Kirsa_UVI, GAUGE_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(settings.kp, 20.0);
    EXPECT_EQ(store.lat[1], 7.0);
}

// A program path too long for the 260-byte buffer leaves the path empty: defaults, no overflow.
TEST(PpmFile, LongProgramPathGivesDefaults) {
    const std::string long_name = "/" + std::string(300, 'x') + "/simulator";
    build_config_path_from(long_name.c_str());
    EXPECT_STREQ(config_path(), "");
    build_config_path_from(nullptr);
    EXPECT_STREQ(config_path(), "");
    build_config_path_from("/sim/simulator.exe");
    EXPECT_STREQ(config_path(), "/sim/gauges/kirsa_cfg/kirsa_ppm.cfg");
}
