// The world as the host sees it: every token and simulation variable the modules read, their
// scalings, the client-library writes, key events, scenarios, world data, saved states, radios
// and the track log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

constexpr double kFrame = 1.0 / 18.0;

std::string write_file(const std::string& name, const std::string& text) {
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

double tok(const FlightModelWorld& w, int id) {
    double v = 0.0;
    EXPECT_TRUE(w.token(id, v)) << id;
    return v;
}

std::string data(const std::string& file) { return std::string(VOLMAR_SOURCE_DIR) + "/standalone_host/world/data/" + file; }

}  // namespace

// Every token of the host's token table has a value: a token the modules read that the world
// does not serve shows up here by name.
TEST(World, EveryTokenOfTheTableHasAValue) {
    FlightModelWorld w;
    for (const HostTokenInfo& t : host_token_table) {
        double v = std::nan("");
        EXPECT_TRUE(w.token(t.id, v)) << t.id << " " << t.name << " (" << t.quantity << ")";
        EXPECT_TRUE(std::isfinite(v)) << t.id << " " << t.name;
        if (t.form == HOST_TOKEN_FORM_INTEGER) {
            // The host packs it into 32 bits: a whole number.
            EXPECT_EQ(v, std::floor(v)) << t.id << " " << t.name;
        }
    }
    double v = 0.0;
    EXPECT_FALSE(w.token(9999, v));
}

// Every simulation variable the modules look up is known, with units of the host's table.
TEST(World, EverySimulationVariableTheModulesReadIsKnown) {
    FlightModelWorld w;
    const char* names[] = {"ELEVATOR TRIM PCT", "AILERON TRIM PCT", "RUDDER TRIM PCT", "ELEVATOR POSITION", "AILERON POSITION",
                           "CG PERCENT", "EXIT OPEN", "CANOPY OPEN", "ELECTRICAL MASTER BATTERY", "TOTAL WEIGHT",
                           "FUEL TANK EXTERNAL1 LEVEL", "FUEL TANK EXTERNAL1 CAPACITY", "FUEL TANK EXTERNAL2 LEVEL",
                           "FUEL TANK EXTERNAL2 CAPACITY", "FUEL WEIGHT PER GALLON", "AIRSPEED INDICATED",
                           "ROTATION VELOCITY BODY Y", "GPS IS ACTIVE WAY POINT", "GPS WP DESIRED TRACK", "GPS WP DISTANCE",
                           "GPS WP CROSS TRK", "GPS GROUND TRUE TRACK", "GPS WP TRACK ANGLE ERROR", "RUDDER POSITION",
                           "EMPTY WEIGHT", "GEAR CENTER STEER ANGLE", "FUEL TANK LEFT MAIN QUANTITY",
                           "FUEL TANK RIGHT MAIN QUANTITY", "LIGHT TAXI ON", "FUEL TANK LEFT TIP QUANTITY",
                           "FUEL TANK LEFT AUX QUANTITY", "FUEL TANK RIGHT AUX QUANTITY", "FUEL TANK RIGHT TIP QUANTITY",
                           "FUEL TANK EXTERNAL1 QUANTITY", "FUEL TANK EXTERNAL2 QUANTITY", "FUEL TANK CENTER QUANTITY",
                           "PAYLOAD STATION WEIGHT", "FLAPS NUM HANDLE POSITIONS", "FLAPS HANDLE INDEX", "ADF RADIAL",
                           "ADF ACTIVE FREQUENCY", "ADF EXT FREQUENCY", "ADF SIGNAL"};
    for (const char* n : names) {
        const int32_t id = w.sim_var_id(n);
        ASSERT_GE(id, 0) << n;
        EXPECT_NE(std::string(w.sim_var_units(id)), "") << n;
        EXPECT_TRUE(std::isfinite(w.sim_var(id, 1))) << n;
    }
    EXPECT_EQ(w.sim_var_id("PAYLOAD STATION WEIGHT:2"), w.sim_var_id("PAYLOAD STATION WEIGHT"));
    EXPECT_EQ(w.sim_var_id("no such variable"), -1);
    EXPECT_EQ(w.sim_var(-1, 0), 0.0);
    EXPECT_EQ(w.sim_var_id("FUEL WEIGHT PER GALLON"), w.sim_var_id("fuel weight per gallon"));
}

// Position, heading and fuel tokens in the host's scalings reproduce the model's quantities.
TEST(World, TokenScalingsReproduceTheState) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("demo_cruise.scn"), error)) << error;
    EXPECT_NEAR(tok(w, HOST_TOKEN_LATITUDE) / 40007000.0 * 360.0, 56.20, 1e-9);
    EXPECT_NEAR(tok(w, HOST_TOKEN_LONGITUDE) / 281474976710656.0 * 360.0, 35.40, 1e-9);
    EXPECT_NEAR(tok(w, HOST_TOKEN_TRUE_HEADING), 100.0, 1e-6);
    EXPECT_NEAR(std::fmod(tok(w, HOST_TOKEN_TRUE_HEADING) - tok(w, HOST_TOKEN_MAGNETIC_HEADING) + 360.0, 360.0), w.magnetic_variation_deg(), 1e-9);
    EXPECT_GT(w.magnetic_variation_deg(), 8.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_MACH) / 65536.0 * 3.2, 0.78, 1e-6);
    EXPECT_NEAR(tok(w, HOST_TOKEN_LOAD_FACTOR) / 620.0, 1.0, 0.01);
    EXPECT_NEAR(tok(w, HOST_TOKEN_ALTITUDE), 10650.0, 0.5);
    EXPECT_EQ(tok(w, HOST_TOKEN_UNITS_SETTING), 2.0);
    // Levels are fractions of 8388608; capacities in US gallons; the module's masses follow.
    const double cap_l = tok(w, HOST_TOKEN_TANK_LEFT_TIP_CAPACITY) * 3.78541, level = tok(w, HOST_TOKEN_TANK_LEFT_TIP_LEVEL) / 83886.08;
    EXPECT_NEAR(cap_l, 12000.0, 1.0);
    EXPECT_NEAR(cap_l * level * 0.8028 * 0.01, w.model().tank_kg(aircraft::kLeftTip), 5.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_LOCAL_HOURS) * 3600 + tok(w, HOST_TOKEN_LOCAL_MINUTES) * 60 + tok(w, HOST_TOKEN_LOCAL_SECONDS), 10.5 * 3600, 1.0);
    EXPECT_GT(tok(w, HOST_TOKEN_ENGINE1_EGT) - 491.67, 300.0);   // EGT in degrees Rankine
    EXPECT_EQ(tok(w, HOST_TOKEN_BUS_VOLTAGE), 28.5);
}

// The client library's set-data of tanks and payload stations reach the aircraft; writes that
// cannot be done are refused.
TEST(World, SetDataWritesTanksAndPayloadStations) {
    FlightModelWorld w;
    const int32_t tank = w.sim_var_id("FUEL TANK EXTERNAL1 QUANTITY"), payload = w.sim_var_id("PAYLOAD STATION WEIGHT");
    const double mass0 = w.model().mass_kg();
    EXPECT_TRUE(w.set_sim_var(tank, 0, 1000.0));
    EXPECT_NEAR(w.sim_var(tank, 0), 1000.0, 1e-6);
    EXPECT_NEAR(w.sim_var(w.sim_var_id("FUEL TANK EXTERNAL1 LEVEL"), 0), 1000.0 * 3.785411784 / 13000.0 * 100.0, 1e-6);
    EXPECT_TRUE(w.set_sim_var(tank, 0, 1e9));   // held at the capacity
    EXPECT_NEAR(w.sim_var(tank, 0), 13000.0 / 3.785411784, 1e-6);
    EXPECT_TRUE(w.set_sim_var(tank, 0, -5.0));
    EXPECT_EQ(w.sim_var(tank, 0), 0.0);
    const double cg0 = w.sim_var(w.sim_var_id("CG PERCENT"), 0);
    EXPECT_TRUE(w.set_sim_var(payload, 1, 20000.0));
    EXPECT_TRUE(w.set_sim_var(payload, 2, 0.0));
    EXPECT_NEAR(w.sim_var(payload, 1), 20000.0, 1e-6);
    EXPECT_LT(w.sim_var(w.sim_var_id("CG PERCENT"), 0), cg0);   // forward cabin: CG moves forward
    EXPECT_FALSE(w.set_sim_var(payload, 3, 10.0));
    EXPECT_FALSE(w.set_sim_var(w.sim_var_id("AIRSPEED INDICATED"), 0, 10.0));
    EXPECT_FALSE(w.set_sim_var(tank, 0, std::nan("")));
    EXPECT_NE(w.model().mass_kg(), mass0);
}

// Key events of the systems: altimeter setting, battery master, lights, COM steps, NAV tuning,
// trim and spoilers.
// The simulator's own rudder keys step the rudder and centre it; its spoiler toggle toggles.
TEST(World, NamedSimulatorEventsActOnTheControls) {
    FlightModelWorld w;
    const int32_t rudder = w.sim_var_id("RUDDER POSITION");  // percent, left positive
    auto settle = [&] {
        for (int i = 0; i < 36; ++i) w.advance(kFrame);  // the surface follows at its actuator's rate
    };
    w.key_event(volmar_host::sim_event_rudder_left, 0);
    w.key_event(volmar_host::sim_event_rudder_left, 0);
    settle();
    EXPECT_NEAR(w.sim_var(rudder, 0), 10.0, 0.01);
    w.key_event(volmar_host::sim_event_rudder_center, 0);
    settle();
    EXPECT_NEAR(w.sim_var(rudder, 0), 0.0, 0.01);
    w.key_event(volmar_host::sim_event_rudder_right, 0);
    settle();
    EXPECT_NEAR(w.sim_var(rudder, 0), -5.0, 0.01);
    w.key_event(volmar_host::sim_event_spoilers_toggle, 0);
    settle();
    EXPECT_NEAR(tok(w, HOST_TOKEN_SPOILER_LEFT), 16383.0, 1.0);
    w.key_event(volmar_host::sim_event_spoilers_toggle, 0);
    settle();
    EXPECT_NEAR(tok(w, HOST_TOKEN_SPOILER_LEFT), 0.0, 1.0);
}

TEST(World, SystemKeyEventsActOnTheAircraft) {
    FlightModelWorld w;
    w.key_event(66040, 1000 * 16);
    EXPECT_EQ(tok(w, HOST_TOKEN_ALTIMETER_SETTING), 1000.0);
    w.key_event(66241, 0);
    EXPECT_EQ(w.sim_var(w.sim_var_id("ELECTRICAL MASTER BATTERY"), 0), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BUS_VOLTAGE), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BATTERY_VOLTAGE), 0.0);
    w.key_event(66241, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BATTERY_VOLTAGE), 24.0);
    w.key_event(66239, 0);
    w.key_event(66240, 0);
    w.key_event(66379, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BEACON_LIGHT), 1.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_TAXI_LIGHT), 1.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV_LIGHTS), 1.0);
    EXPECT_EQ(w.sim_var(w.sim_var_id("LIGHT TAXI ON"), 0), 1.0);
    w.key_event(65750, 0);
    w.key_event(65858, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_PANEL_LIGHTS), 1.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_PITOT_HEAT), 1.0);
    // COM 1 starts at 118.00: one MHz down wraps to 136, fraction steps on the 25 kHz raster.
    w.key_event(65636, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_COM1_FREQUENCY), 0x3600);
    w.key_event(65639, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_COM1_FREQUENCY), 0x3602);
    w.key_event(65639, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_COM1_FREQUENCY), 0x3605);
    w.key_event(65638, 0);
    w.key_event(65638, 0);
    w.key_event(65638, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_COM1_FREQUENCY), 0x3697);
    w.key_event(66437, 0);
    EXPECT_EQ(tok(w, HOST_TOKEN_COM2_FREQUENCY), 0x2290);
    w.key_event(65708, 0x1460);
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV1_FREQUENCY), 0x1460);
    w.key_event(65708, 0x1A60);   // not BCD: ignored
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV1_FREQUENCY), 0x1460);
    w.key_event(65716, 245);
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV1_HOST_COURSE), 245.0);
    // Trim moves at the screw jack's rate; spoilers answer the lever.
    w.key_event(65706, static_cast<int>(50 * 163.84));
    w.advance(1.0);
    EXPECT_NEAR(w.sim_var(w.sim_var_id("ELEVATOR TRIM PCT"), 0), 8.0, 0.5);
    w.key_event(65786, 16384);
    for (int i = 0; i < 36; ++i) w.advance(kFrame);
    EXPECT_NEAR(tok(w, HOST_TOKEN_SPOILER_LEFT), 16383.0, 1.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_SPOILER_RIGHT), 16383.0, 1.0);
    w.key_event(66479, 0x03505000);
    EXPECT_EQ(w.sim_var(w.sim_var_id("ADF ACTIVE FREQUENCY"), 1), 0x350);
    EXPECT_EQ(w.sim_var(w.sim_var_id("ADF EXT FREQUENCY"), 1), 0x005);
}

// On the ground near Sheremetyevo the NAV receiver tuned to its VOR-DME receives it with a DME
// range; the radial and bearing tokens rebuild the magnetic radial as the modules do; the NDB
// on 338 kHz is received by ADF 1.
TEST(World, RadiosReceiveTheBeaconsOfTheWorldData) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("takeoff_uuee.scn"), error)) << error;
    w.key_event(65708, 0x1460);
    w.key_event(66479, 0x03380000);
    w.advance(kFrame);
    EXPECT_GT(tok(w, HOST_TOKEN_NAV1_SIGNAL), 0.0);     // weak on the ground, line of sight
    EXPECT_LE(tok(w, HOST_TOKEN_NAV1_SIGNAL), 255.0);
    EXPECT_GE(tok(w, HOST_TOKEN_NAV1_DME), 0.0);
    EXPECT_LT(tok(w, HOST_TOKEN_NAV1_DME), 5.0);
    const double bearing = tok(w, HOST_TOKEN_NAV1_BEARING) * -180.0 / 32768.0;
    double radial = tok(w, HOST_TOKEN_NAV1_RADIAL) * 180.0 / 32768.0 + bearing;
    radial = std::fmod(radial + 720.0, 360.0);
    EXPECT_NEAR(radial, w.radios().nav[0].radial_mag_deg, 1e-6);
    EXPECT_GT(w.sim_var(w.sim_var_id("ADF SIGNAL"), 1), 1.0);
    // A frequency nobody transmits on: no signal, DME -1.
    w.key_event(65708, 0x0800);
    w.advance(kFrame);
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV1_SIGNAL), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_NAV1_DME), -1.0);
}

// The world data: the globe's runways with true courses, aerodrome elevations; a world file
// of the host's own format with a faulty line named.
TEST(World, WorldDataFileIsReadAndCheckedByLine) {
    WorldData d;
    std::string error;
    ASSERT_TRUE(d.load(default_world_data_path(), error)) << error;
    const Runway* r = d.runway("uuee", "24l");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->course_true_deg, 244.0, 0.1);
    ASSERT_NE(d.aerodrome("UUWW"), nullptr);
    EXPECT_NEAR(d.ground_elevation_m(55.6, 37.27), d.aerodrome("UUWW")->elevation_m, 1e-9);
    EXPECT_NEAR(d.magnetic_variation_deg(55.97, 37.41), 9.4, 0.3);
    EXPECT_NE(d.tuned(114600, true, 55.9, 37.4), nullptr);
    EXPECT_FALSE(d.load(write_file("bad_world.txt", "# x\nAERODROME,UUEE,55.9,37.4,190\nRUNWAY,UUEE,24L,abc\n"), error));
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
    EXPECT_NE(d.runway("UUEE", "24L"), nullptr);   // the good data stays
    EXPECT_FALSE(d.load("/nonexistent/world.txt", error));
    // Positions off the globe, courses beyond a circle and frequencies of zero are named too.
    for (const char* line : {"AERODROME,XXXX,95.0,37.4,190", "RUNWAY,UUEE,24L,55.9,37.4,190,400,3000,60",
                             "BEACON,X,NDB,0,55.9,37.4,0,,UUEE,x", "BEACON,X,NDB,338,55.9,190.0,0,,UUEE,x"}) {
        EXPECT_FALSE(d.load(write_file("bad_world.txt", std::string(line) + "\n"), error)) << line;
        EXPECT_NE(error.find(":1: bad"), std::string::npos) << error;
    }
    // Aerodromes whose elevation the source does not give are left out, so the ground between
    // Domodedovo and Vnukovo is not at sea level.
    ASSERT_TRUE(d.load(default_world_data_path(), error)) << error;
    EXPECT_GT(d.ground_elevation_m(55.507549, 37.504151), 150.0);
    // A world file of the host's own format still serves, with its own few aerodromes.
    ASSERT_TRUE(d.load(write_file("small_world.txt", "AERODROME,UUEE,55.976666,37.394300,186.5\n"
                                                      "RUNWAY,UUEE,24L,55.975700,37.443699,189.3,244.0,3700,60\n"
                                                      "BEACON,A,NDB,338,55.98,37.4617,0.0,9.43,UUEE,Sheremetyevo\n"), error)) << error;
    EXPECT_EQ(d.aerodromes().size(), 1u);
    EXPECT_NEAR(d.magnetic_variation_deg(10.0, 10.0), 9.43, 1e-9);   // the only beacon's, anywhere
    EXPECT_EQ(d.ils().size(), 1u);                                    // the table's ILS on its one runway
}

// Scenarios: the shipped ones load; a faulty one is refused with its reason and leaves the
// aircraft where it was.
TEST(World, ScenariosAreCheckedBeforeTheyChangeAnything) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("demo_cruise.scn"), error)) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_ON_GROUND), 0.0);
    const double lat = tok(w, HOST_TOKEN_LATITUDE);
    const struct { const char* text; const char* reason; } bad[] = {
        {"colour = red\n", "unknown key"},
        {"position = 55.5\n", "position"},
        {"position = 55.5 37\naltitude_m = 9000\n", "ias_kt"},
        {"position = 55.5 37\naltitude_m = 9000\nmach = 3\n", "mach"},
        {"aerodrome = UUEE\nrunway = 99\n", "no runway"},
        {"fuel_kg = lots\n", "not a number"},
        {"local_time = 25:00\n", "local_time"},
        {"local_time = 10:3x\n", "local_time"},
        {"local_time = 10:30 pm\n", "local_time"},
        {"local_time = 10\n", "local_time"},
        {"gear = up\n", "gear"},
        {"payload_kg = 90000\n", "payload"},
        {"just words\n", "key = value"},
        {"turbulence = severe\n", "off, light or moderate"},
        {"turbulence_seed = -3\n", "whole number"},
        {"ils = UUEE 99 110.10\n", "no runway"},
        {"ils = UUEE 24L 110.20\n", "odd tenth"},
        {"ils = UUEE 24L\n", "AERODROME RUNWAY MHZ"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(w.load_scenario(write_file("bad.scn", b.text), error)) << b.text;
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
        EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat);
    }
    EXPECT_FALSE(w.load_scenario("/nonexistent.scn", error));
    // A folder opens but cannot be read: refused, not taken for an empty scenario.
    EXPECT_FALSE(w.load_scenario(VOLMAR_BINARY_DIR, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat);
    // Seconds are optional.
    ASSERT_TRUE(w.load_scenario(write_file("time.scn", "local_time = 7:05\n"), error)) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_LOCAL_HOURS) * 3600 + tok(w, HOST_TOKEN_LOCAL_MINUTES) * 60 + tok(w, HOST_TOKEN_LOCAL_SECONDS), 7 * 3600 + 5 * 60);
}

// The brake gauges: the left one shows token 321, the right one 320; the left brake key
// applies the left brake only.
TEST(World, BrakeTokensFollowTheirGauges) {
    FlightModelWorld w;
    w.set_sim_var(w.sim_var_id("BRAKE PARKING POSITION"), 0, 0.0);
    for (int i = 0; i < 36; ++i) w.advance(kFrame);
    EXPECT_EQ(tok(w, HOST_TOKEN_BRAKE_RIGHT), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BRAKE_LEFT), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_PARKING_BRAKE), 0.0);
    for (int i = 0; i < 10; ++i) {   // the brake builds up in a quarter of a second
        w.key_event(65720, 0);
        w.advance(kFrame);
    }
    EXPECT_GT(tok(w, HOST_TOKEN_BRAKE_LEFT), 30000.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_BRAKE_RIGHT), 0.0);
}

// A saved state brings the aircraft back exactly; a text that is not a state is refused and
// changes nothing.
TEST(World, SavedStateRestoresTheAircraft) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("demo_cruise.scn"), error)) << error;
    w.key_event(65695, 3000);
    for (int i = 0; i < 90; ++i) w.advance(kFrame);
    const std::string saved = w.save_state();
    const double lat = tok(w, HOST_TOKEN_LATITUDE), bank = tok(w, HOST_TOKEN_BANK), t = tok(w, HOST_TOKEN_SIM_TIME);
    for (int i = 0; i < 90; ++i) w.advance(kFrame);
    ASSERT_TRUE(w.load_state(saved, error)) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat);
    EXPECT_NEAR(tok(w, HOST_TOKEN_BANK), bank, 1e-9);
    EXPECT_EQ(tok(w, HOST_TOKEN_SIM_TIME), t);
    EXPECT_FALSE(w.load_state("hello\n", error));
    std::string cut = saved.substr(0, saved.size() / 2);
    cut = cut.substr(0, cut.find_last_of('\n') + 1);
    EXPECT_FALSE(w.load_state(cut, error));
    EXPECT_NE(error.find("lacks"), std::string::npos) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat);
}

// A restored flight goes on exactly as the saved one did (the filters and brakes are part of
// the state), also on the ground with a brake key held.
TEST(World, RestoredStateContinuesExactly) {
    for (const char* scenario : {"demo_cruise.scn", "takeoff_uuee.scn"}) {
        FlightModelWorld w;
        std::string error;
        ASSERT_TRUE(w.load_scenario(data(scenario), error)) << error;
        w.set_sim_var(w.sim_var_id("BRAKE PARKING POSITION"), 0, 0.0);
        for (int e = 0; e < 4; ++e) w.key_event(65820 + e, 12000);
        w.key_event(65695, 3000);
        w.key_event(65762, -2500);
        for (int i = 0; i < 90; ++i) w.advance(kFrame);
        w.key_event(65720, 0);
        w.advance(kFrame);
        const std::string saved = w.save_state();
        for (int i = 0; i < 360; ++i) w.advance(kFrame);
        const double lat = tok(w, HOST_TOKEN_LATITUDE), lon = tok(w, HOST_TOKEN_LONGITUDE), alt = tok(w, HOST_TOKEN_ALTITUDE), bank = tok(w, HOST_TOKEN_BANK), speed = tok(w, HOST_TOKEN_SPEED_LONGITUDINAL);
        ASSERT_TRUE(w.load_state(saved, error)) << error;
        for (int i = 0; i < 360; ++i) w.advance(kFrame);
        EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat) << scenario;
        EXPECT_EQ(tok(w, HOST_TOKEN_LONGITUDE), lon) << scenario;
        EXPECT_EQ(tok(w, HOST_TOKEN_ALTITUDE), alt) << scenario;
        EXPECT_EQ(tok(w, HOST_TOKEN_BANK), bank) << scenario;
        EXPECT_EQ(tok(w, HOST_TOKEN_SPEED_LONGITUDINAL), speed) << scenario;
    }
}

// A value outside its physical range refuses the whole state, with the line named, before
// anything changes (a velocity of 1e200 turned the world into NaN; a receiver number of 1e300
// was cast to an index).
TEST(World, SavedStateOutOfRangeIsRefused) {
    struct Case {
        const char* key;    // the line replaced, or appended when absent
        const char* value;
    };
    const Case cases[] = {{"vn", "1e200"}, {"e1_n2", "7e17"}, {"flap_handle", "1e300"}, {"e1_selector", "1e300"},
                          {"units", "1e300"}, {"lat", "4"}, {"nav", "1e300 4912 0"}, {"nav", "0.5 4912 0"},
                          {"com", "-5 1e40"}, {"wind", "1000 90 1e9"}, {"sea_level_pressure", "0"}};
    for (const Case& c : cases) {
        FlightModelWorld w;
        std::string error, text = w.save_state();
        const std::string key = std::string("\n") + c.key + " ";
        size_t at = text.find(key);
        if (at == std::string::npos) {
            text += std::string(c.key) + " " + c.value + "\n";
            at = text.size() - 2;
        } else {
            at += key.size();
            text.replace(at, text.find('\n', at) - at, c.value);
        }
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        const double lat = tok(w, HOST_TOKEN_LATITUDE);
        EXPECT_FALSE(w.load_state(text, error)) << c.key << " " << c.value;
        EXPECT_EQ(error.rfind("line " + std::to_string(line) + ": ", 0), 0u) << c.key << ": " << error;
        EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat);
    }
}

// A frame time that is not a number is refused and reported; the world stops and stays as it was.
TEST(World, NonFiniteFrameStopsTheWorld) {
    FlightModelWorld w;
    std::string why, message;
    w.advance(kFrame);
    EXPECT_FALSE(w.failed(why));
    const double t = w.simulation_time_s();
    w.advance(std::nan(""));
    w.advance(kFrame);
    ASSERT_TRUE(w.failed(why));
    EXPECT_NE(why.find("not a number"), std::string::npos) << why;
    EXPECT_EQ(w.simulation_time_s(), t);
    ASSERT_TRUE(w.take_message(message));
    EXPECT_EQ(message, why);
}

// The track log has a header and a row per logged second; finish() writes the SVG plot next
// to it, with the ground track and the vertical profile.
TEST(World, TrackLogAndPlotAreWrittenAtTheEnd) {
    FlightModelOptions options;
    options.track_log_path = std::string(VOLMAR_BINARY_DIR) + "/world_test_track.csv";
    FlightModelWorld w(options);
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("demo_cruise.scn"), error)) << error;
    for (int i = 0; i < 18 * 20; ++i) w.advance(kFrame);
    w.finish();
    EXPECT_EQ(w.track_plot_path(), std::string(VOLMAR_BINARY_DIR) + "/world_test_track.svg");
    std::ifstream csv(options.track_log_path);
    std::string line;
    int lines = 0;
    std::getline(csv, line);
    EXPECT_EQ(line.rfind("time_s,lat_deg,lon_deg,alt_m", 0), 0u);
    while (std::getline(csv, line)) ++lines;
    EXPECT_GE(lines, 20);
    EXPECT_LE(lines, 23);
    std::ifstream svg(w.track_plot_path());
    std::stringstream buffer;
    buffer << svg.rdbuf();
    const std::string text = buffer.str();
    EXPECT_EQ(text.rfind("<svg", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') > 5, true);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'p') > 0, true);
    EXPECT_NE(text.find("<polyline"), std::string::npos);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
    EXPECT_EQ(TrackLog::plot_path_for("a.b/log"), "a.b/log.svg");
}

// The ground track lies inside its frame for a track that fills the frame's height (north to
// south) and for one that fills its width (east to west).
TEST(World, GroundTrackIsDrawnInsideItsFrame) {
    for (const bool north_south : {true, false}) {
        std::vector<TrackSample> pts;
        for (int i = 0; i <= 10; ++i) {
            TrackSample s{};
            s.time_s = i;
            s.lat_deg = 55.0 + (north_south ? 0.1 * i : 0.0);
            s.lon_deg = 37.0 + (north_south ? 0.0 : 0.1 * i);
            s.alt_m = 1000.0;
            pts.push_back(s);
        }
        const std::string svg = TrackLog::svg(pts, "t");
        double x = 0, y = 0, w = 0, h = 0;
        const size_t rect = svg.find("<rect x=");
        ASSERT_NE(rect, std::string::npos);
        ASSERT_EQ(std::sscanf(svg.c_str() + rect, "<rect x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"", &x, &y, &w, &h), 4);
        const size_t poly = svg.find("points=\"", rect);
        ASSERT_NE(poly, std::string::npos);
        std::istringstream in(svg.substr(poly + 8, svg.find('"', poly + 8) - poly - 8));
        std::string point;
        int count = 0;
        while (in >> point) {
            double px = 0, py = 0;
            ASSERT_EQ(std::sscanf(point.c_str(), "%lf,%lf", &px, &py), 2) << point;
            EXPECT_GE(px, x - 1e-6) << point;
            EXPECT_LE(px, x + w + 1e-6) << point;
            EXPECT_GE(py, y - 1e-6) << point;
            EXPECT_LE(py, y + h + 1e-6) << point;
            ++count;
        }
        EXPECT_EQ(count, 11);
    }
}

// The host's directional gyro drifts as the Earth turns under it: standing at Sheremetyevo
// (55.97° N) it loses 15.04 sin φ degrees an hour, 2.08 in ten minutes, nothing while paused.
TEST(World, DirectionalGyroDriftsWithTheEarthRate) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("takeoff_uuee.scn"), error)) << error;
    EXPECT_EQ(tok(w, 82), 0.0);
    const double lat = tok(w, 71) / 40007000.0 * 360.0;
    w.set_paused(true);
    for (int i = 0; i < 18 * 60; ++i) w.advance(kFrame);
    EXPECT_EQ(tok(w, 82), 0.0);
    w.set_paused(false);
    for (int i = 0; i < 18 * 600; ++i) w.advance(kFrame);
    EXPECT_NEAR(tok(w, 82), -15.041 * std::sin(lat * M_PI / 180.0) / 6.0, 0.01);
    EXPECT_NEAR(tok(w, 82), -2.08, 0.02);
}

// The instrument columns follow the world's, empty where an instrument shows nothing; the plot
// draws a chosen pair over time and says so when a name is unknown.
TEST(World, TrackLogCarriesInstrumentColumnsAndPlotsAPair) {
    FlightModelOptions options;
    options.track_log_path = std::string(VOLMAR_BINARY_DIR) + "/world_test_panel_track.csv";
    options.track_plot_first = "bank_deg";
    options.track_plot_second = "agr72_bank_deg";
    FlightModelWorld w(options);
    std::string error;
    ASSERT_TRUE(w.load_scenario(data("demo_cruise.scn"), error)) << error;
    w.set_panel_columns({"agr72_bank_deg", "diss_w_kmh"});
    const double shown[] = {1.5, std::nan("")};
    for (int i = 0; i < 18 * 3; ++i) {
        w.set_panel_values(shown, 2);
        w.advance(kFrame);
    }
    w.finish();
    std::ifstream csv(options.track_log_path);
    std::string header, row;
    std::getline(csv, header);
    EXPECT_NE(header.find(",ground_speed_kmh,drift_deg,agr72_bank_deg,diss_w_kmh"), std::string::npos) << header;
    std::getline(csv, row);
    EXPECT_EQ(row.substr(row.size() - 7), ",1.500,") << row;
    std::ifstream svg(w.track_plot_path());
    std::stringstream buffer;
    buffer << svg.rdbuf();
    const std::string text = buffer.str();
    EXPECT_NE(text.find("agr72_bank_deg</tspan>"), std::string::npos);
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 10);

    TrackSample s{};
    s.bank_deg = 3.0;
    EXPECT_EQ(TrackLog::svg({s}, "t", {}, "bank_deg", "nothing").find("no pair of log columns named bank_deg and nothing") !=
                  std::string::npos,
              true);
    double v = 0.0;
    EXPECT_TRUE(TrackLog::column(s, {}, "bank_deg", v));
    EXPECT_EQ(v, 3.0);
    EXPECT_FALSE(TrackLog::column(s, {}, "agr72_bank_deg", v));
}

// The payload stations take what the load panel sets (its 92 594 lb at either end of the
// centre-of-gravity range all on one station) without clipping; leaving the aircraft's
// maximum zero-fuel or take-off mass is told once each time, and scenarios beyond them are
// refused with the limit.
TEST(World, PayloadIsTakenAndStructuralLimitsAreTold) {
    FlightModelWorld w;
    std::string message;
    const int32_t payload = w.sim_var_id("PAYLOAD STATION WEIGHT");
    const double panel_max_lb = 92594.0;
    const double station1_lb = panel_max_lb * (16.0 + 52.0) / 104.0;  // the panel's total at CG +16
    EXPECT_TRUE(w.set_sim_var(payload, 2, 0.0));
    EXPECT_FALSE(w.take_message(message)) << message;
    EXPECT_TRUE(w.set_sim_var(payload, 1, station1_lb));
    EXPECT_NEAR(w.sim_var(payload, 1), station1_lb, 1e-6);
    ASSERT_TRUE(w.take_message(message));
    EXPECT_NE(message.find("above the aircraft's maximum of 92500 kg"), std::string::npos) << message;
    EXPECT_TRUE(w.set_sim_var(payload, 2, panel_max_lb - station1_lb));   // still beyond: not told again
    EXPECT_NEAR(w.sim_var(payload, 2), panel_max_lb - station1_lb, 1e-6);
    EXPECT_FALSE(w.take_message(message)) << message;
    EXPECT_TRUE(w.set_sim_var(payload, 1, 0.0));
    EXPECT_TRUE(w.set_sim_var(payload, 2, 0.0));
    EXPECT_FALSE(w.take_message(message)) << message;
    EXPECT_TRUE(w.set_sim_var(payload, 1, panel_max_lb));                 // beyond again: told again
    EXPECT_NEAR(w.sim_var(payload, 1), panel_max_lb, 1e-6);
    EXPECT_TRUE(w.take_message(message));
    EXPECT_TRUE(w.set_sim_var(payload, 1, 2.0 * panel_max_lb));           // more than a station holds
    EXPECT_NEAR(w.sim_var(payload, 1), panel_max_lb, 1e-6);
    ASSERT_TRUE(w.take_message(message));
    EXPECT_NE(message.find("outside what a station holds"), std::string::npos) << message;

    std::string error;
    const struct { const char* text; const char* reason; } cases[] = {
        {"payload_kg = 30000\n", "zero-fuel mass of 99500 kg, above the aircraft's maximum of 92500 kg"},
        {"payload_station1_kg = 23500\n", "zero-fuel mass of 93000 kg"},
        {"payload_kg = 20000\nfuel_kg = 80000\n", "mass of 169500 kg, above the aircraft's maximum take-off mass of 162000 kg"},
        {"payload_station2_kg = 50000\n", "a payload station holds 0 .. 42000 kg)"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(w.load_scenario(write_file("heavy.scn", c.text), error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    ASSERT_TRUE(w.load_scenario(write_file("full.scn", "payload_station1_kg = 23000\npayload_station2_kg = 0\nfuel_kg = 69500\n"), error)) << error;
    EXPECT_NEAR(w.model().payload_kg(0), 23000.0, 1e-9);
    EXPECT_NEAR(w.model().mass_kg(), 162000.0, 10.0);  // at the limit (less the fuel the engines took starting)
}

// What a scenario sets reaches the world that replaces the old one, also the keys that live
// beside the flight model (battery, ground power, clock, radios); the track log carries on.
TEST(World, EveryScenarioKeyReachesTheWorld) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_file("all.scn", "battery = off\nground_power = on\nlocal_time = 06:30\n"
                                                       "nav2 = 110.3\nnav2_course = 370\nadf2 = 525\ncom2 = 121.5\n"
                                                       "flaps = 2\nwind = 90 20\nwind_layer = 3000 100 30\n"
                                                       "tank_left_aux_kg = 4000\nfuel_kg = 10000\n"),
                                error)) << error;
    EXPECT_FALSE(w.battery_master());
    EXPECT_NEAR(w.local_time_s(), 6.5 * 3600.0, 1.0);
    EXPECT_EQ(w.radios().nav[1].frequency_bcd, 0x1030u);
    EXPECT_NEAR(w.radios().nav[1].course_deg, 10.0, 1e-9);
    EXPECT_EQ(w.radios().adf[1].frequency_tenths_khz, 5250u);
    EXPECT_EQ(w.radios().com_bcd[1], 0x2150u);
    EXPECT_EQ(w.model().controls().flap_handle, 2);
    ASSERT_EQ(w.model().wind().size(), 2u);
    EXPECT_EQ(w.model().wind()[1].altitude_m, 3000.0);
    EXPECT_NEAR(w.model().tank_kg(aircraft::kLeftAux), 4000.0, 5.0);  // its own key wins over the spread (less the start)
}
