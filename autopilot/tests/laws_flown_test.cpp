// The control laws flown closed-loop in the host's world: the real laws, the real sensor layer,
// air data and heading system ticked on the world's tokens, the world acting on the laws' key
// events. The mode state is set as the panels would set it; the gyro units stand aligned, their
// outputs the host's attitude (their alignment and drift are theirs to test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "autopilot/ap_coefficients.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "instruments/radio_altimeter.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "standalone_host/world/flight_model_world.h"
#include "systems/air_data.h"
#include "test_support/world_panel.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;
constexpr int frames_per_s = 18;
constexpr int warm_up_frames = 20 * frames_per_s;

double wrap_180(double deg) { return std::remainder(deg, 360.0); }

// Each test writes its own file: the tests run in parallel.
std::string scenario(const std::string& name, const std::string& body) {
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/" + name;
    std::ofstream(path) << body << "fuel_kg = 30000\npayload_kg = 10000\nqnh_hpa = 1013.25\nunits = metres\n"
                                   "engines = running\nbattery = on\n";
    return path;
}

struct FlownLaws : testing::Test {
    std::unique_ptr<volmar_world::FlightModelWorld> world;
    std::unique_ptr<test_support::WorldPanel> panel;

    void start(const std::string& path, const volmar_world::FlightModelOptions& options = {}) {
        panel.reset();
        world = std::make_unique<volmar_world::FlightModelWorld>(options);
        panel = std::make_unique<test_support::WorldPanel>(*world);
        std::string error;
        ASSERT_TRUE(world->load_scenario(path, error)) << error;
        sensor_start();
        verticals_start();
        ap_coef_start();
        ap_laws_reset();
        ap_lat_mode = ap_vert_mode = ap_yaw_mode = at_mode = 0;
        bank_main = pitch_main = yaw_main = 1;
        bank_backup = pitch_backup = yaw_backup = aps_main = aps_backup = 0;
        bank_knob_active = heading_knob_mode = 0;
        bank_knob = 0;
        glide_captured = 0;
        req_ap_off = 0;
        nav_key = 1;
        ap_power_any = sau36_main = 1;
        bank_main_avail = pitch_main_avail = 1;
        AZS_AT_Muft_1 = AZS_AT_Muft_2 = AZS_AT_Muft_3 = AZS_AT_Muft_4 = 1;
        frames(warm_up_frames);  // the filters of the sensor layer and the laws settled
    }
    // One frame: the world, then the systems in their order in the tick; the stand-ins of the
    // gyro units, the receivers' flags, the radio altimeter and the situation indicator.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->advance(frame_s);
            sensor_update();
            power_supply_update();
            verticals_tick();
            if (!gyro_units_after_laws) stand_in_gyro_units();
            voted_heading = sens_heading_mag;
            vor_valid[1] = sens_nav_word_1 != 0;
            loc_tuned[1] = (sens_nav_flags_1 & 2) != 0;
            gs_flag[1] = sens_nav_code_1 != 0;
            // A radio altimeter calibrated on the ground: zero with the wheels on the runway.
            rv1_valid = sens_radio_height < 750.0;
            rv1_height_ap = std::max(sens_radio_height - 3.518, 0.0);
            // The situation indicators' heading-select error: heading + drift − the track they
            // show (the selected heading, or the localizer course set on the receiver).
            pnp_heading_error[1] = pnp_heading_error[2] = wrap_180(sens_heading_mag + diss_drift - pnp_track);
            ap_laws_frame();
            air_data_update();
            if (gyro_units_after_laws) stand_in_gyro_units();
        }
    }
    // The gyro units' outputs: the host's attitude as it is when they are ticked. In the module
    // they tick after the autopilot, so its laws fly on the attitude of the frame before.
    static void stand_in_gyro_units() {
        for (int u = 0; u < ikv_unit_count; ++u) {
            ikv_bank[u] = sens_bank;
            ikv_pitch[u] = sens_pitch;
            ikv_heading[u] = sens_heading_mag;
            ikv_attitude_ready[u] = 1;
        }
    }
    bool gyro_units_after_laws = false;
    double heading() const { return sens_heading_mag; }
    // The indicated airspeed less the gust's share: the airspeed the aircraft's own motion
    // through the mean wind gives (light turbulence alone moves the airspeed by ±5 km/h over
    // 10 s, more than a speed law may be held to).
    double still_air_ias() const {
        const volmar_world::FlightModel& fm = world->model();
        const volmar_world::Vec3 v = fm.body().v_ned;
        const volmar_world::Vec3 with_gust = v - fm.wind_ned(fm.body().alt);
        const volmar_world::Vec3 without = with_gust + fm.gust_ned();
        const double tas = volmar_world::norm(with_gust);
        return tas > 1.0 ? sens_ias * volmar_world::norm(without) / tas : sens_ias;
    }
    double pnp_track = 0;
};

// A start at 3000 m and 450 km/h, northbound (magnetic 000 in the world's variation), in smooth
// air or in light turbulence.
std::string cruise(const std::string& name, bool turbulent) {
    return scenario((turbulent ? "turbulent_" : "smooth_") + name, std::string("position = 55.5 37.5\nheading = 9.31\naltitude_m = 3000\nias_kmh = 450\n") +
                              (turbulent ? "turbulence = light\nturbulence_seed = 7\n" : ""));
}
// The cruise conditions where the pitch loop meets the highest dynamic pressure and the thinnest
// air: 6000 m at 680 km/h indicated, and 10 650 m at Mach 0.78.
struct CruiseLevel {
    const char* name;
    const char* text;
};
constexpr CruiseLevel kCruiseLevels[] = {
    {"6000m", "altitude_m = 6000\nias_kmh = 680\n"},
    {"FL350", "altitude_m = 10650\nmach = 0.78\n"},
};
std::string cruise_level(const CruiseLevel& level, const std::string& name, bool turbulent) {
    return scenario(std::string(turbulent ? "turbulent_" : "smooth_") + level.name + "_" + name,
                    std::string("position = 55.5 37.5\nheading = 9.31\n") + level.text +
                        (turbulent ? "turbulence = light\nturbulence_seed = 7\n" : ""));
}

// 12 km before the threshold of Sheremetyevo 24L, 130 m below its glide path, landing gear
// down, landing flaps at the approach speed of 270 km/h, its ILS on receiver 1.
std::string approach(const std::string& name, bool turbulent) {
    return scenario((turbulent ? "turbulent_" : "smooth_") + name, std::string("aerodrome = UUEE\nrunway = 24L\ndistance_from_threshold_m = -12000\naltitude_m = 700\n"
                                      "ias_kmh = 270\nflaps = 3\ngear = down\nnav1 = 110.10\nnav1_course = 235\n") +
                              (turbulent ? "turbulence = light\nturbulence_seed = 7\n" : ""));
}

// The range of a flown quantity: in smooth air every frame's value; in turbulence the means of
// successive 10 s, so that the gusts' own share (light turbulence alone moves the airspeed by
// about ±10 km/h and the bank by a few degrees from frame to frame) is not taken for the law's.
struct Span {
    explicit Span(bool turbulent = false) : block(turbulent ? 10 * frames_per_s : 1) {}
    int block;
    double lo = 1e9, hi = -1e9, sum = 0;
    int n = 0;
    void add(double v) {
        sum += v;
        if (++n < block) return;
        lo = std::min(lo, sum / n), hi = std::max(hi, sum / n);
        sum = 0, n = 0;
    }
};

class FlownEach : public FlownLaws, public testing::WithParamInterface<bool> {};

// Pitch hold: the pitch wheel moves the reference 2° nose-up; after 15 s the pitch stays within
// ±0.5° of it for two minutes.
TEST_P(FlownEach, PitchHold) {
    start(cruise("ap_pitch.scn", GetParam()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    pitch_set -= 2.0;
    frames(15 * frames_per_s);
    Span error(GetParam());
    for (int i = 0; i < 120 * frames_per_s; ++i) {
        frames(1);
        error.add(sens_pitch - pitch_set);
    }
    EXPECT_GT(error.lo, -0.5);
    EXPECT_LT(error.hi, 0.5);
}

// Altitude hold in a 30° banked turn (the bank knob at 30° right), the autothrottle holding the
// speed: within ±30 m for three minutes, the bank within 1.5° of 30°.
TEST_P(FlownEach, AltitudeHoldInABankedTurn) {
    start(cruise("ap_alt.scn", GetParam()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    ap_vert_mode = 2;
    frames(1);
    const double reference = ap_law.alt_ref;
    bank_knob_active = 1;
    bank_knob = 30;
    Span altitude(GetParam()), bank(GetParam());
    for (int i = 0; i < 180 * frames_per_s; ++i) {
        frames(1);
        altitude.add(alt_std - reference);
        if (i > 30 * frames_per_s) bank.add(sens_bank);
    }
    EXPECT_GT(altitude.lo, -30.0);
    EXPECT_LT(altitude.hi, 30.0);
    EXPECT_NEAR(bank.lo, -30.0, 1.5);  // host bank: right negative
    EXPECT_NEAR(bank.hi, -30.0, 1.5);
}

// Altitude hold in level flight: over the second minute the elevator stays within half of its
// limits (±9830, 60 % of travel) and the vertical speed within 0.5 m/s. Flown twice: with the gyro units' attitude of the same frame
// (the laws steady), and in the module's frame order, the gyro units ticked after the autopilot
// (the attitude one frame old). The second is the module as the host flies it: with more
// elevator per servo travel than the world's gearing now gives, that delay rang the pitch loop
// up into a limit cycle, the elevator from stop to stop and the vertical speed about ±5.5 m/s.
void expect_steady_level_altitude_hold(FlownLaws& t) {
    t.start(cruise("ap_alt_level.scn", false));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    t.frames(frames_per_s);
    ap_vert_mode = 2;
    t.frames(60 * frames_per_s);
    Span elevator, vertical_speed;
    for (int i = 0; i < 60 * frames_per_s; ++i) {
        t.frames(1);
        elevator.add(elev_cmd);
        vertical_speed.add(sens_vertical_velocity / 3.6);
    }
    constexpr double elevator_limit = 9830.4;
    EXPECT_GT(elevator.lo, -0.5 * elevator_limit);
    EXPECT_LT(elevator.hi, 0.5 * elevator_limit);
    EXPECT_GT(vertical_speed.lo, -0.5);
    EXPECT_LT(vertical_speed.hi, 0.5);
}
TEST_F(FlownLaws, AltitudeHoldLevelOnTheGyroAttitudeOfTheSameFrame) { expect_steady_level_altitude_hold(*this); }
TEST_F(FlownLaws, AltitudeHoldLevelInTheModulesFrameOrder) {
    gyro_units_after_laws = true;
    expect_steady_level_altitude_hold(*this);
}

// Heading select 090 from 000: no more than 5° beyond it, then within ±1°.
TEST_P(FlownEach, HeadingSelect) {
    start(cruise("ap_hdg.scn", GetParam()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    ASSERT_NEAR(wrap_180(sens_heading_mag), 0.0, 1.0);
    ap_vert_mode = 2;
    ap_lat_mode = 2;
    selected_heading = pnp_track = 90.0;
    Span late(GetParam()), overshoot(GetParam());
    for (int i = 0; i < 150 * frames_per_s; ++i) {
        frames(1);
        overshoot.add(wrap_180(sens_heading_mag - 90.0));
        if (i > 90 * frames_per_s) late.add(wrap_180(sens_heading_mag - 90.0));
    }
    EXPECT_LT(overshoot.hi, 5.0);
    EXPECT_GT(late.lo, -1.0);
    EXPECT_LT(late.hi, 1.0);
}

// The autothrottle through a 30 km/h step of its set speed in altitude hold: never more than
// 5 km/h beyond the new speed, within ±5 km/h of it from two minutes on.
TEST_P(FlownEach, AutothrottleStep) {
    start(cruise("ap_at.scn", GetParam()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    ap_vert_mode = 2;
    frames(10 * frames_per_s);
    const double target = at_speed_set + 30.0;
    at_speed_set = target;
    Span late(GetParam()), overshoot(GetParam());
    for (int i = 0; i < 240 * frames_per_s; ++i) {
        frames(1);
        const double ias = still_air_ias();
        overshoot.add(ias - target);
        if (i > 120 * frames_per_s) late.add(ias - target);
    }
    EXPECT_LT(overshoot.hi, 5.0);
    EXPECT_GT(late.lo, -5.0);
    EXPECT_LT(late.hi, 5.0);
}

// Glide slope: approach mode on the localizer, the glide slope armed below it in altitude hold;
// captured, then tracked within ±1 dot (63.5 needle units) from 30 s after capture down to 60 m.
TEST_P(FlownEach, GlideSlopeCaptureAndTrack) {
    start(approach("ap_gs.scn", GetParam()));
    nav_key = 0;
    pnp_track = 235;
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    ap_yaw_mode = 1;
    frames(1);
    ap_lat_mode = 4;
    ap_vert_mode = 5;
    int captured_at = -1;
    Span glide(GetParam()), loc(GetParam());
    for (int i = 0; i < 240 * frames_per_s && sens_radio_height > 60.0; ++i) {
        frames(1);
        if (glide_captured && captured_at < 0) captured_at = i;
        if (captured_at >= 0 && i > captured_at + 30 * frames_per_s) {
            glide.add(glide_deviation);
            loc.add(loc_deviation);
        }
    }
    ASSERT_GE(captured_at, 0);
    EXPECT_LE(sens_radio_height, 60.0);
    EXPECT_GT(glide.lo, -63.5);
    EXPECT_LT(glide.hi, 63.5);
    EXPECT_GT(loc.lo, -63.5);
    EXPECT_LT(loc.hi, 63.5);
}

class FlownCruise : public FlownLaws, public testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    const CruiseLevel& level() const { return kCruiseLevels[std::get<0>(GetParam())]; }
    bool turbulent() const { return std::get<1>(GetParam()); }
};

// Pitch hold at the cruise levels: 2° nose-up on the pitch wheel, then within ±0.5° of it
// for two minutes from 15 s on.
TEST_P(FlownCruise, PitchHold) {
    start(cruise_level(level(), "ap_pitch.scn", turbulent()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    pitch_set -= 2.0;
    frames(15 * frames_per_s);
    Span error(turbulent());
    double worst_load_g = 0;
    for (int i = 0; i < 120 * frames_per_s; ++i) {
        frames(1);
        error.add(sens_pitch - pitch_set);
        worst_load_g = std::max(worst_load_g, std::fabs(-world->model().outputs().specific_force.z / 9.80665 - 1.0));
    }
    EXPECT_GT(error.lo, -0.5);
    EXPECT_LT(error.hi, 0.5);
    if (!turbulent()) {
        EXPECT_LT(worst_load_g, 0.05) << "a steady hold moves no passenger";
    }
}

// Altitude hold at the cruise levels in a 30° banked turn, the autothrottle holding the speed:
// within ±30 m for three minutes.
TEST_P(FlownCruise, AltitudeHoldInABankedTurn) {
    start(cruise_level(level(), "ap_alt.scn", turbulent()));
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    frames(frames_per_s);
    ap_vert_mode = 2;
    frames(1);
    const double reference = ap_law.alt_ref;
    bank_knob_active = 1;
    bank_knob = 30;
    Span altitude(turbulent());
    for (int i = 0; i < 180 * frames_per_s; ++i) {
        frames(1);
        altitude.add(alt_std - reference);
    }
    EXPECT_GT(altitude.lo, -30.0);
    EXPECT_LT(altitude.hi, 30.0);
}

INSTANTIATE_TEST_SUITE_P(CruiseLevels, FlownCruise, testing::Combine(testing::Range(0, 2), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& p) {
                             return std::string(kCruiseLevels[std::get<0>(p.param)].name) +
                                    (std::get<1>(p.param) ? "LightTurbulence" : "SmoothAir");
                         });

// One closed-loop flight with its commands logged beside what was flown, plotted by the world's
// track plot (build/<preset>/test_output/autopilot_flight_{altitude,heading,speed}.svg, one pair of columns
// each, the same flight three times): altitude hold at 3000 m with the autothrottle, heading
// select 000 → 090, then the set speed 30 km/h up.
TEST_F(FlownLaws, CommandedAgainstFlownPlotted) {
    const char* const pairs[][3] = {{"altitude", "alt_cmd_m", "alt_flown_m"},
                                    {"heading", "hdg_cmd_deg", "hdg_flown_deg"},
                                    {"speed", "ias_cmd_kmh", "ias_flown_kmh"}};
    const std::filesystem::path out = std::filesystem::path(VOLMAR_BINARY_DIR) / "test_output";
    std::filesystem::create_directories(out);
    for (const auto& pair : pairs) {
        volmar_world::FlightModelOptions options;
        options.track_log_path = (out / (std::string("autopilot_flight_") + pair[0] + ".csv")).string();
        options.track_plot_first = pair[1];
        options.track_plot_second = pair[2];
        start(cruise("ap_plot.scn", false), options);
        world->set_panel_columns({"alt_cmd_m", "alt_flown_m", "hdg_cmd_deg", "hdg_flown_deg", "ias_cmd_kmh", "ias_flown_kmh"});
        ap_lat_mode = ap_vert_mode = 1;
        at_mode = 1;
        frames(frames_per_s);
        ap_vert_mode = 2;
        ap_lat_mode = 2;
        selected_heading = pnp_track = 90.0;
        for (int i = 0; i < 300 * frames_per_s; ++i) {
            if (i == 120 * frames_per_s) at_speed_set += 30.0;
            const double values[] = {ap_law.alt_ref, alt_std, selected_heading, sens_heading_mag, at_speed_set, sens_ias};
            world->set_panel_values(values, std::size(values));
            frames(1);
        }
        world->finish();
        std::ifstream plot(world->track_plot_path());
        std::stringstream text;
        text << plot.rdbuf();
        EXPECT_NE(text.str().find("<svg"), std::string::npos) << world->track_plot_path();
        EXPECT_NE(text.str().find(pair[2]), std::string::npos);
        EXPECT_NEAR(alt_std, ap_law.alt_ref, 30.0);
        EXPECT_NEAR(wrap_180(sens_heading_mag - 90.0), 0.0, 1.0);
        EXPECT_NEAR(sens_ias, at_speed_set, 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(SmoothAndLightTurbulence, FlownEach, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "LightTurbulence" : "SmoothAir"; });

// The automatic landing at the approach speed of landing flaps: approach and glide slope, the
// autothrottle in speed hold, the yaw damper on. On the glide path the aircraft flies nose-up,
// as an airliner with landing flaps does; below 10 m the flare, touchdown on the main wheels
// (nose up) at a sink rate below 2 m/s, within 10 m of the centreline and on the runway's
// first 1000 m past the glide-slope aerial; the roll-out on the rudder within 10 m of the
// centreline, brakes and reversers, and at 10 km/h the stop event and the autopilot switched
// off.
TEST_P(FlownEach, AutomaticLanding) {
    start(approach("ap_land.scn", GetParam()));
    const volmar_world::Ils* ils = nullptr;
    for (const auto& i : world->ils())
        if (i.aerodrome == "UUEE" && i.end == "24L") ils = &i;
    ASSERT_NE(ils, nullptr);
    // Position from the threshold along the landing course (first) and to the right of it, m.
    auto from_threshold_m = [&](bool along) {
        const double deg = 57.29577951308232, m_per_deg = 111120.0;
        const double dn = (sens_latitude - ils->thr_lat_deg) * m_per_deg;
        const double de = (sens_longitude - ils->thr_lon_deg) * m_per_deg * std::cos(sens_latitude / deg);
        const double c = ils->course_true_deg / deg;
        return along ? dn * std::cos(c) + de * std::sin(c) : de * std::cos(c) - dn * std::sin(c);
    };
    auto along_track_m = [&] { return from_threshold_m(true); };
    auto cross_track_m = [&] { return from_threshold_m(false); };
    nav_key = 0;
    pnp_track = 235;
    ap_lat_mode = ap_vert_mode = 1;
    at_mode = 1;
    ap_yaw_mode = 1;
    frames(1);
    ap_lat_mode = 4;
    ap_vert_mode = 5;
    int i = 0;
    Span attitude(GetParam());
    for (; i < 300 * frames_per_s && !sens_on_ground; ++i) {
        frames(1);
        if (glide_captured && sens_radio_height > 60.0 && sens_radio_height < 300.0) attitude.add(-sens_pitch);
    }
    ASSERT_EQ(sens_on_ground, 1);
    EXPECT_EQ(autoland, 1);
    EXPECT_GT(attitude.lo, 0.5) << "nose-up on the glide path";
    EXPECT_LT(attitude.hi, 5.0);
    EXPECT_GT(sens_vertical_velocity / 3.6, -2.0) << "sink rate at touchdown";
    EXPECT_LT(sens_pitch, 0.0) << "main wheels first";
    EXPECT_GT(along_track_m(), 0.0);
    EXPECT_LT(along_track_m(), 1300.0);
    EXPECT_NEAR(cross_track_m(), 0.0, 10.0) << "touchdown";
    Span cross;
    for (; i < 500 * frames_per_s && !req_ap_off; ++i) {
        frames(1);
        cross.add(cross_track_m());
    }
    EXPECT_EQ(touchdown, 1);
    EXPECT_EQ(req_ap_off, 1) << "stopped below 10 km/h";
    EXPECT_LT(sens_speed_long, 10.0);
    EXPECT_GT(cross.lo, -10.0);
    EXPECT_LT(cross.hi, 10.0);
    req_ap_off = 0;
}

}  // namespace
