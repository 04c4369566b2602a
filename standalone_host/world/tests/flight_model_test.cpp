// Validation of the flight model through the world: trim, roll response, take-off, fuel, pause,
// and the host's sign conventions of the controls.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

constexpr double kFrame = 1.0 / 18.0;
[[maybe_unused]] constexpr double kRad = 180.0 / 3.14159265358979323846;

std::string write_scenario(const std::string& name, const std::string& text) {
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

void run(FlightModelWorld& w, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 18.0 + 0.5); ++i) w.advance(kFrame);
}

double tok(const FlightModelWorld& w, int id) {
    double v = 0.0;
    EXPECT_TRUE(w.token(id, v)) << id;
    return v;
}

const char* kCruise = "position = 55.5 37.0\nheading = 90\naltitude_m = 10600\nmach = 0.78\nfuel_kg = 40000\npayload_kg = 15000\n";

}  // namespace

// Trimmed straight and level cruise with the controls fixed stays within 100 m and 5 degrees
// for ten minutes (the great circle itself turns the true heading by under 2 degrees here).
TEST(FlightModel, TrimmedCruiseHoldsAltitudeAndHeadingForTenMinutes) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_cruise.scn", kCruise), error)) << error;
    const double alt0 = w.model().body().alt, hdg0 = tok(w, HOST_TOKEN_TRUE_HEADING);
    double worst_alt = 0.0, worst_hdg = 0.0;
    for (int s = 0; s < 600; ++s) {
        run(w, 1.0);
        worst_alt = std::max(worst_alt, std::fabs(w.model().body().alt - alt0));
        worst_hdg = std::max(worst_hdg, std::fabs(tok(w, HOST_TOKEN_TRUE_HEADING) - hdg0));
    }
    EXPECT_LT(worst_alt, 100.0);
    EXPECT_LT(worst_hdg, 5.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_BANK), 0.0, 2.0);
}

// Full aileron at cruise: a heavy jet rolls at about 10 degrees per second once the roll is
// established; the host's bank grows positive (left) for a positive aileron value.
TEST(FlightModel, FullAileronRollsAtAboutTenDegreesPerSecond) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_roll.scn", kCruise), error)) << error;
    w.key_event(65695, 16384);
    run(w, 2.5);
    const double b1 = tok(w, HOST_TOKEN_BANK);
    run(w, 1.0);
    const double rate = tok(w, HOST_TOKEN_BANK) - b1;
    EXPECT_GT(rate, 7.0);
    EXPECT_LT(rate, 14.0);
}

// The host's control signs: negative elevator pitches the nose up (token 77 falls), positive
// rudder yaws the nose left (heading falls).
TEST(FlightModel, ControlSignsFollowTheHostConventions) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_signs.scn", kCruise), error)) << error;
    const double pitch0 = tok(w, HOST_TOKEN_PITCH);
    w.key_event(65762, -4000);
    run(w, 2.0);
    EXPECT_LT(tok(w, HOST_TOKEN_PITCH), pitch0 - 1.0);

    ASSERT_TRUE(w.load_scenario(write_scenario("fm_signs.scn", kCruise), error)) << error;
    const double hdg0 = tok(w, HOST_TOKEN_TRUE_HEADING);
    w.key_event(65696, 8000);
    run(w, 3.0);
    EXPECT_LT(tok(w, HOST_TOKEN_TRUE_HEADING), hdg0 - 0.5);
    double sim = w.sim_var(w.sim_var_id("ROTATION VELOCITY BODY Y"), 0);
    EXPECT_LT(sim, 0.0);   // yawing left: negative about the host's up axis
}

// A take-off run at full thrust with a rotation at 150 kt leaves the ground within a plausible
// distance (1000 to 2500 m) and climbs away; before that the aircraft is on the ground. The
// crew keeps the runway's course with the pedals until lift-off, as in any crosswind. On the
// wheels the elevator's gearing stays at full travel for the rotation; in the climb it has run
// to the air data's ratio.
TEST(FlightModel, TakeOffRunReachesLiftOffInAPlausibleDistance) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(std::string(VOLMAR_SOURCE_DIR) + "/standalone_host/world/data/takeoff_uuee.scn", error)) << error;
    ASSERT_EQ(tok(w, HOST_TOKEN_ON_GROUND), 1.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_RADIO_HEIGHT), 3.5, 0.3);
    w.set_sim_var(w.sim_var_id("BRAKE PARKING POSITION"), 0, 0.0);
    const double lat0 = tok(w, HOST_TOKEN_LATITUDE) / 40007000.0 * 360.0, lon0 = tok(w, HOST_TOKEN_LONGITUDE) / 281474976710656.0 * 360.0;
    for (int e = 0; e < 4; ++e) w.key_event(65820 + e, 16383);
    w.key_event(65706, static_cast<int>(30 * 163.84));
    double lift_off_m = -1.0;
    bool rotating = false;
    for (int i = 0; i < 18 * 70 && lift_off_m < 0.0; ++i) {
        if (!rotating && tok(w, HOST_TOKEN_INDICATED_AIRSPEED) > 150.0) {
            rotating = true;
            const Outputs& o = w.model().outputs();
            EXPECT_LT(elevator_gearing(o.air, o.air_data.dynamic_pressure_pa), 0.7);
            EXPECT_EQ(w.model().surfaces().elevator_gearing, 1.0);
        }
        if (rotating) w.key_event(65762, tok(w, HOST_TOKEN_PITCH) > -9.0 ? -9000 : -1500);
        const double course_error_deg = tok(w, HOST_TOKEN_TRUE_HEADING) - 244.0;   // positive rudder yaws left
        w.key_event(65696, static_cast<int>(std::clamp(1500.0 * course_error_deg, -8000.0, 8000.0)));
        w.advance(kFrame);
        if (tok(w, HOST_TOKEN_ON_GROUND) == 0.0)
            lift_off_m = gc_distance_m(lat0, lon0, tok(w, HOST_TOKEN_LATITUDE) / 40007000.0 * 360.0, tok(w, HOST_TOKEN_LONGITUDE) / 281474976710656.0 * 360.0);
    }
    EXPECT_GT(lift_off_m, 1000.0);
    EXPECT_LT(lift_off_m, 2500.0);
    w.key_event(65696, 0);
    run(w, 10.0);
    EXPECT_GT(tok(w, HOST_TOKEN_RADIO_HEIGHT), 30.0);
    EXPECT_GT(tok(w, HOST_TOKEN_VERTICAL_SPEED), 0.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_TRUE_HEADING), 244.0, 3.0);   // straight down the runway
    const Outputs& o = w.model().outputs();
    EXPECT_NEAR(w.model().surfaces().elevator_gearing, elevator_gearing(o.air, o.air_data.dynamic_pressure_pa), 0.01);
}

// Fuel flow drains the feeding tanks (the group tanks by the default selectors) and the weight
// follows; the other tanks keep their fuel.
TEST(FlightModel, FuelFlowDrainsTheFeedingTanksAndTheWeightFollows) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_fuel.scn", kCruise + std::string("tank_center_kg = 5000\n")), error)) << error;
    const int qty_lt = w.sim_var_id("FUEL TANK LEFT TIP QUANTITY"), qty_c = w.sim_var_id("FUEL TANK CENTER QUANTITY");
    const int weight = w.sim_var_id("TOTAL WEIGHT");
    const double lt0 = w.sim_var(qty_lt, 0), c0 = w.sim_var(qty_c, 0), wt0 = w.sim_var(weight, 0);
    const double flow_pph = tok(w, HOST_TOKEN_ENGINE1_FUEL_FLOW) + tok(w, HOST_TOKEN_ENGINE2_FUEL_FLOW) + tok(w, HOST_TOKEN_ENGINE3_FUEL_FLOW) + tok(w, HOST_TOKEN_ENGINE4_FUEL_FLOW);
    ASSERT_GT(flow_pph, 8000.0);
    run(w, 300.0);
    EXPECT_LT(w.sim_var(qty_lt, 0), lt0 - 10.0);
    EXPECT_DOUBLE_EQ(w.sim_var(qty_c, 0), c0);
    const double burnt_lb = wt0 - w.sim_var(weight, 0);
    EXPECT_NEAR(burnt_lb, flow_pph * 300.0 / 3600.0, flow_pph * 300.0 / 3600.0 * 0.05);
    // Tank levels in the token's scale follow the quantities.
    EXPECT_LT(tok(w, HOST_TOKEN_TANK_LEFT_TIP_LEVEL), 8388608.0);
}

// An engine whose selector is off runs on the fuel in its line for a while, then stops; an
// unknown selector code changes nothing.
TEST(FlightModel, SelectorOffStarvesTheEngineAfterTheLineFuel) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_sel.scn", kCruise), error)) << error;
    w.key_event(65962, 99);
    w.key_event(65962, 0);
    run(w, 5.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_ENGINE1_STATE), 1.0);
    run(w, 300.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_ENGINE1_STATE), 0.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_ENGINE2_STATE), 1.0);
    EXPECT_LT(tok(w, HOST_TOKEN_ENGINE1_N1), 20.0);
}

// A paused world keeps the aircraft and simulation time frozen while frames go on (the tick
// counter still runs), and continues where it stopped.
TEST(FlightModel, PauseFreezesTheAircraftAndSimulationTime) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_pause.scn", kCruise), error)) << error;
    run(w, 2.0);
    const double t0 = tok(w, HOST_TOKEN_SIM_TIME), lat0 = tok(w, HOST_TOKEN_LATITUDE), lon0 = tok(w, HOST_TOKEN_LONGITUDE), fuel0 = w.model().fuel_total_kg();
    const double tick0 = tok(w, HOST_TOKEN_TICK);
    w.set_paused(true);
    EXPECT_TRUE(w.paused());
    run(w, 10.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_SIM_TIME), t0);
    EXPECT_EQ(tok(w, HOST_TOKEN_LATITUDE), lat0);
    EXPECT_EQ(tok(w, HOST_TOKEN_LONGITUDE), lon0);
    EXPECT_EQ(w.model().fuel_total_kg(), fuel0);
    EXPECT_GT(tok(w, HOST_TOKEN_TICK), tick0 + 170.0);
    w.set_paused(false);
    run(w, 1.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_SIM_TIME), t0 + 1.0, 0.02);
    EXPECT_NE(tok(w, HOST_TOKEN_LONGITUDE), lon0);
}

// The gear takes its transit time, does not retract on the ground, and flaps step through the
// handle positions at their rate.
TEST(FlightModel, GearAndFlapsMoveAtTheirRates) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(std::string(VOLMAR_SOURCE_DIR) + "/standalone_host/world/data/takeoff_uuee.scn", error)) << error;
    w.key_event(66079, 0);
    run(w, 1.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_GEAR_NOSE), 16384.0);
    ASSERT_TRUE(w.load_scenario(write_scenario("fm_gear.scn", kCruise + std::string("gear = down\n")), error)) << error;
    EXPECT_EQ(tok(w, HOST_TOKEN_GEAR_LEFT), 16384.0);
    w.key_event(66079, 0);
    run(w, 5.0);
    EXPECT_GT(tok(w, HOST_TOKEN_GEAR_LEFT), 5000.0);
    EXPECT_LT(tok(w, HOST_TOKEN_GEAR_LEFT), 11000.0);
    run(w, 6.0);
    EXPECT_EQ(tok(w, HOST_TOKEN_GEAR_LEFT), 0.0);
    w.key_event(65758, 0);
    w.key_event(65758, 0);
    EXPECT_EQ(w.sim_var(w.sim_var_id("FLAPS HANDLE INDEX"), 0), 2.0);
    run(w, 40.0);
    EXPECT_NEAR(tok(w, HOST_TOKEN_FLAPS), 30.0 / 40.0 * 16383.0, 1.0);
}

// Wheel brakes held on by the brake key stop a rolling aircraft; the brake positions show.
TEST(FlightModel, BrakesStopTheAircraft) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(std::string(VOLMAR_SOURCE_DIR) + "/standalone_host/world/data/takeoff_uuee.scn", error)) << error;
    w.set_sim_var(w.sim_var_id("BRAKE PARKING POSITION"), 0, 0.0);
    for (int e = 0; e < 4; ++e) w.key_event(65820 + e, 16383);
    while (tok(w, HOST_TOKEN_INDICATED_AIRSPEED) < 80.0) w.advance(kFrame);
    for (int e = 0; e < 4; ++e) w.key_event(65820 + e, 0);
    int frames = 0;
    while (tok(w, HOST_TOKEN_SPEED_LONGITUDINAL) > 0.5 && frames < 18 * 60) {
        w.key_event(65588, 0);
        w.advance(kFrame);
        ++frames;
    }
    EXPECT_LT(frames, 18 * 40);
    EXPECT_GT(tok(w, HOST_TOKEN_BRAKE_RIGHT), 30000.0);
    EXPECT_GT(tok(w, HOST_TOKEN_BRAKE_LEFT), 30000.0);
}

// An integration step whose result is not finite is refused: the state stays that of the step
// before, the fault says so, and later steps do nothing.
TEST(FlightModel, NonFiniteStepIsRefused) {
    FlightModel fm;
    fm.body().v_ned.x = 1e300;
    const double t = fm.time_s();
    fm.step();
    ASSERT_FALSE(fm.fault().empty());
    EXPECT_NE(fm.fault().find("not a number"), std::string::npos) << fm.fault();
    EXPECT_EQ(fm.body().v_ned.x, 1e300);
    EXPECT_EQ(fm.time_s(), t);
    fm.body().v_ned.x = 0.0;
    fm.step();
    EXPECT_EQ(fm.time_s(), t);
}

// The elevator's automatic gearing: full surface travel for full control travel only below
// the flying speeds; above them the surface angle per control travel falls so that the
// pitching moment of a control step stays about that of the low-speed threshold, and falls
// further in the thin air of the cruise levels, down to the changer's stop. The surface itself
// keeps its effectiveness: the pitch acceleration half a second after a quarter of nose-up
// control travel, per unit of surface angle and of dynamic pressure, is about the same
// everywhere. In the air the changer stands at the ratio of the air data.
TEST(FlightModel, ElevatorGearingKeepsTheControlMomentAcrossTheEnvelope) {
    struct Case {
        const char* text;
        double gearing_lo, gearing_hi;
    };
    const Case cases[] = {
        {"altitude_m = 600\nias_kmh = 280\nflaps = 3\ngear = down\n", 0.45, 0.56},
        {"altitude_m = 300\nias_kmh = 290\n", 0.43, 0.54},
        {"altitude_m = 3000\nias_kmh = 500\n", 0.10, 0.14},
        {"altitude_m = 6000\nias_kmh = 680\n", 0.10, 0.10},
        {"altitude_m = 10650\nmach = 0.78\n", 0.10, 0.10},
    };
    double low_speed_moment = 0.0;
    for (const Case& c : cases) {
        FlightModelWorld w;
        std::string error;
        ASSERT_TRUE(w.load_scenario(write_scenario("fm_gearing.scn", std::string("position = 55.5 37.0\nheading = 90\nfuel_kg = 30000\npayload_kg = 10000\n") + c.text), error)) << error;
        const FlightModel& fm = w.model();
        const double g = elevator_gearing(fm.outputs().air, fm.outputs().air_data.dynamic_pressure_pa);
        EXPECT_GE(g, c.gearing_lo) << c.text;
        EXPECT_LE(g, c.gearing_hi) << c.text;
        EXPECT_DOUBLE_EQ(fm.surfaces().elevator_gearing, g) << c.text;
        const double q0 = fm.body().omega.y;
        w.key_event(65762, -4096);
        run(w, 0.5);
        const double pitch_accel = (fm.body().omega.y - q0) / 0.5;
        const double moment = pitch_accel * fm.inertia_diagonal().y / g;   // per unit of surface angle
        if (low_speed_moment == 0.0) low_speed_moment = moment / fm.outputs().air_data.dynamic_pressure_pa;
        EXPECT_NEAR(moment / fm.outputs().air_data.dynamic_pressure_pa, low_speed_moment, 0.35 * low_speed_moment) << c.text;
    }
}
