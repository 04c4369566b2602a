/*
 * Connects one FlightModel to a host: advance() cuts host frames into fixed steps, running the
 * autopilot and the turbulence ahead of each, while token() and sim_var() read the results and
 * key_event() and set_sim_var() change controls, loads and switches. Ground elevation, variation,
 * radios, mass and outputs are cached, so code that moves or loads the aircraft must call
 * refresh_environment(), update_mass_properties() and update_outputs() afterwards. A fault stops
 * advance() until a scenario replaces the world. Saved states are checked before the first field
 * changes; scenarios are built in a second world that takes over on success.
 */
#include "flight_model_world.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <functional>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/host_tokens.h"

namespace volmar_world {
namespace a = aircraft;
namespace {

constexpr double kRadToDeg = 180.0 / a::kPi;
constexpr double kFeetPerMetre = 3.28083989501;
constexpr double kKnotsPerMs = 1.94384449244;
constexpr double kKmhPerMs = 3.6;
constexpr double kAxisFull = 16384.0;        // the host's axis scale
// One less than the axis scale: levers, spoiler and flap positions run 0 .. 16383, while the
// two-sided axes run -16384 .. 16384.
constexpr double kLeverFull = 16383.0;       // one-sided levers and positions
constexpr double kBrakeScale = 32767.0;
// The axis scale spread over 100 percent: a trim event of 8192 commands 50 percent.
constexpr double kTrimUnitsPerPct = 163.84;
constexpr double kUnitQuatTolerance = 1e-12;   // squared norm of a saved attitude off 1
// A setting event of 16212 units is therefore 1013.25 hPa.
constexpr double kKohlsmanUnitsPerHpa = 16.0;
constexpr double kSteeringUnitsPerDeg = 163.83;
constexpr double kTankLevelFull = host_token_tank_level_full;
constexpr double kMachTokenScale = host_token_mach_scale;
constexpr double kVerticalSpeedScale = host_token_vertical_speed_scale;
constexpr double kLoadFactorScale = host_token_load_per_g;
constexpr double kTurnRateScale = host_token_turn_rate_scale;
constexpr double kEarthRateRadS = 7.2921159e-5;  // the Earth's sidereal rotation
constexpr double kBallFullScaleG = 0.25;      // turn-coordinator ball at +-127
constexpr double kEngineRpmScale = host_token_engine_rpm_full / 100.0;  // per percent
constexpr double kLatitudeTokenMetres = host_token_meridian_m;
constexpr double kLongitudeTokenFull = host_token_longitude_full;
constexpr double kAngleToken = host_token_angle_half / 180.0;
constexpr double kTicksPerSecond = host_token_ticks_per_second;
// The engines' token blocks: the same token of the next engine is this many ids on.
constexpr int kEngineTokenStride = HOST_TOKEN_ENGINE2_N1 - HOST_TOKEN_ENGINE1_N1;
// The RPM tokens have a spacing of their own. token() divides an id's distance from the first
// engine's by it to find the engine.
constexpr int kEngineRpmStride = HOST_TOKEN_ENGINE2_RPM - HOST_TOKEN_ENGINE1_RPM;
constexpr double kBrakeKeyHoldS = 0.25;       // a brake key applies the brakes this long
constexpr double kThrottleKeyStep = 0.02;     // one throttle-decrease (reverse) key
constexpr double kRudderKeyStep = 0.05;       // one rudder key of the simulator's own keyboard
constexpr double kBatteryVolts = 24.0;
constexpr double kGeneratorVolts = 28.5;
// A running engine above this N2 counts as a generator on line and lifts the bus to the generator
// voltage.
constexpr double kGeneratorN2 = 55.0;
constexpr double kEnvironmentPeriodS = 1.0;   // ground elevation and variation refresh
constexpr double kMaxFrameS = 1.0;            // longer host frames are cut (a stalled host)
constexpr double kDefaultKohlsmanHpa = 1013.25;
constexpr double kDefaultTurbulenceSeed = 1.0;   // a scenario without a seed flies the same gusts each run
constexpr double kThresholdToMainGearM = 60.0;  // a runway start: the main gear past the threshold
constexpr double kMinFlightStartHeightM = 30.0;
constexpr double kMinStartIasMs = 40.0, kMaxStartIasMs = 220.0;  // a start in flight

// Holds v within lo .. hi. A NaN comes out unchanged, because every comparison with it is false,
// so input from outside has to be tested for finiteness before it gets here.
double clampd(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
// Integers and BCD words from the numbers of a saved state, held within their types' ranges.
int to_int(double v) { return static_cast<int>(clampd(v, -1e9, 1e9)); }
// The clamp must come before the cast, since converting a double outside the target type's range
// is undefined in C++. Negative values become 0 and fractions are cut off.
uint32_t to_u32(double v) { return static_cast<uint32_t>(clampd(v, 0.0, 4294967295.0)); }
// --- Simulation variables --------------------------------------------------------------------
enum class Var {
    // These are labels for the switches in sim_var() and set_sim_var(), not the ids the host
    // holds, and they are not saved, so their order is free.
    ElevatorTrim, AileronTrim, RudderTrim, ElevatorPos, AileronPos, RudderPos, CgPercent, ExitOpen, CanopyOpen,
    BatteryMaster, TotalWeight, EmptyWeight, TankQuantity, TankLevel, TankCapacity, FuelDensity, FuelTotalQuantity,
    FuelTotalWeight, PayloadWeight, AirspeedIndicated, AirspeedTrue, RotationX, RotationY, RotationZ, GpsActive,
    GpsDesiredTrack, GpsDistance, GpsCrossTrack, GpsGroundTrack, GpsTrackError, GearSteer, LightTaxi, LightLanding,
    LightBeacon, LightNav, FlapsPositions, FlapsIndex, AdfRadial, AdfActive, AdfExt, AdfSignal, Latitude, Longitude,
    Altitude, HeadingTrue, HeadingMagnetic, Pitch, Bank, OnGround, EngineCombustion, ThrottlePosition, EngineN1,
    EngineN2, ParkingBrake, GearHandle, Mach, IndicatedAltitude, ApMaster, ApHeadingLock, ApHeadingLockDir,
    ApAltitudeLock, ApAltitudeLockVar, ApMaxBank, ApThrottleArm,
};

// One variable the host can look up by name. The row's position in the table is the id given to
// the host; the rows of different tanks share one Var and differ in the tank number.
struct VarEntry {
    std::string name;
    const char* units;
    Var var;
    int tank;   // for the tank variables
};

// Built once, at the first call, and unchanged from then on, which keeps the ids handed out by
// sim_var_id() valid. A new row also needs a case in sim_var(), or it reads as 0.
const std::vector<VarEntry>& var_table() {
    static const std::vector<VarEntry> table = [] {
        std::vector<VarEntry> t = {
            {"ELEVATOR TRIM PCT", "percent", Var::ElevatorTrim, 0},
            {"AILERON TRIM PCT", "percent", Var::AileronTrim, 0},
            {"RUDDER TRIM PCT", "percent", Var::RudderTrim, 0},
            {"ELEVATOR POSITION", "percent", Var::ElevatorPos, 0},
            {"AILERON POSITION", "percent", Var::AileronPos, 0},
            {"RUDDER POSITION", "percent", Var::RudderPos, 0},
            {"CG PERCENT", "percent", Var::CgPercent, 0},
            {"EXIT OPEN", "percent", Var::ExitOpen, 0},
            {"CANOPY OPEN", "percent", Var::CanopyOpen, 0},
            {"ELECTRICAL MASTER BATTERY", "bool", Var::BatteryMaster, 0},
            {"TOTAL WEIGHT", "pound", Var::TotalWeight, 0},
            {"EMPTY WEIGHT", "pound", Var::EmptyWeight, 0},
            {"FUEL WEIGHT PER GALLON", "pound per gallon", Var::FuelDensity, 0},
            {"FUEL TOTAL QUANTITY", "gallon", Var::FuelTotalQuantity, 0},
            {"FUEL TOTAL QUANTITY WEIGHT", "pound", Var::FuelTotalWeight, 0},
            {"PAYLOAD STATION WEIGHT", "pound", Var::PayloadWeight, 0},
            {"AIRSPEED INDICATED", "kilometer per hour", Var::AirspeedIndicated, 0},
            {"AIRSPEED TRUE", "kilometer per hour", Var::AirspeedTrue, 0},
            {"ROTATION VELOCITY BODY X", "degrees", Var::RotationX, 0},
            {"ROTATION VELOCITY BODY Y", "degrees", Var::RotationY, 0},
            {"ROTATION VELOCITY BODY Z", "degrees", Var::RotationZ, 0},
            {"GPS IS ACTIVE WAY POINT", "bool", Var::GpsActive, 0},
            {"GPS WP DESIRED TRACK", "degrees", Var::GpsDesiredTrack, 0},
            {"GPS WP DISTANCE", "meters", Var::GpsDistance, 0},
            {"GPS WP CROSS TRK", "meters", Var::GpsCrossTrack, 0},
            {"GPS GROUND TRUE TRACK", "degrees", Var::GpsGroundTrack, 0},
            {"GPS WP TRACK ANGLE ERROR", "degrees", Var::GpsTrackError, 0},
            {"GEAR CENTER STEER ANGLE", "degrees", Var::GearSteer, 0},
            {"LIGHT TAXI ON", "bool", Var::LightTaxi, 0},
            {"LIGHT LANDING ON", "bool", Var::LightLanding, 0},
            {"LIGHT BEACON ON", "bool", Var::LightBeacon, 0},
            {"LIGHT NAV ON", "bool", Var::LightNav, 0},
            {"FLAPS NUM HANDLE POSITIONS", "number", Var::FlapsPositions, 0},
            {"FLAPS HANDLE INDEX", "number", Var::FlapsIndex, 0},
            {"ADF RADIAL", "degrees", Var::AdfRadial, 0},
            {"ADF ACTIVE FREQUENCY", "Frequency BCD16", Var::AdfActive, 0},
            {"ADF EXT FREQUENCY", "Frequency BCD16", Var::AdfExt, 0},
            {"ADF SIGNAL", "number", Var::AdfSignal, 0},
            {"PLANE LATITUDE", "degrees", Var::Latitude, 0},
            {"PLANE LONGITUDE", "degrees", Var::Longitude, 0},
            {"PLANE ALTITUDE", "meters", Var::Altitude, 0},
            {"PLANE HEADING DEGREES TRUE", "degrees", Var::HeadingTrue, 0},
            {"PLANE HEADING DEGREES MAGNETIC", "degrees", Var::HeadingMagnetic, 0},
            {"PLANE PITCH DEGREES", "degrees", Var::Pitch, 0},
            {"PLANE BANK DEGREES", "degrees", Var::Bank, 0},
            {"SIM ON GROUND", "bool", Var::OnGround, 0},
            {"GENERAL ENG COMBUSTION", "bool", Var::EngineCombustion, 0},
            {"GENERAL ENG THROTTLE LEVER POSITION", "percent", Var::ThrottlePosition, 0},
            {"TURB ENG N1", "percent", Var::EngineN1, 0},
            {"TURB ENG N2", "percent", Var::EngineN2, 0},
            {"BRAKE PARKING POSITION", "bool", Var::ParkingBrake, 0},
            {"GEAR HANDLE POSITION", "bool", Var::GearHandle, 0},
            {"AIRSPEED MACH", "number", Var::Mach, 0},
            {"INDICATED ALTITUDE", "meters", Var::IndicatedAltitude, 0},
            {"AUTOPILOT MASTER", "bool", Var::ApMaster, 0},
            {"AUTOPILOT HEADING LOCK", "bool", Var::ApHeadingLock, 0},
            {"AUTOPILOT HEADING LOCK DIR", "degrees", Var::ApHeadingLockDir, 0},
            {"AUTOPILOT ALTITUDE LOCK", "bool", Var::ApAltitudeLock, 0},
            {"AUTOPILOT ALTITUDE LOCK VAR", "meters", Var::ApAltitudeLockVar, 0},
            {"AUTOPILOT MAX BANK", "degrees", Var::ApMaxBank, 0},
            {"AUTOPILOT THROTTLE ARM", "bool", Var::ApThrottleArm, 0},
        };
        // The tank rows come from the aircraft data, three per tank. The tank number is stored in
        // the row, so sim_var() and set_sim_var() take no notice of the index for these variables.
        for (int tank = 0; tank < a::kTanks; ++tank) {
            const std::string base = std::string("FUEL TANK ") + a::kTankData[tank].name;
            t.push_back({base + " QUANTITY", "gallon", Var::TankQuantity, tank});
            t.push_back({base + " LEVEL", "percent", Var::TankLevel, tank});
            t.push_back({base + " CAPACITY", "gallon", Var::TankCapacity, tank});
        }
        return t;
    }();
    return table;
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which a plain char holds for non-ASCII bytes on many platforms.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The carriage return counts as blank so that files with Windows line ends parse the same way.
// Text of nothing but blanks gives an empty string.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole text must be one finite number: "12kt", "nan" and "inf" are refused, "1e3" is taken. v
// may have been written even when the result is false, so callers must not use it then.
bool parse_number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

// Splits on white space and stops at the first word that is not a number, leaving the ones before
// it in out. Empty text succeeds with an empty list, so callers check the count themselves.
bool parse_numbers(const std::string& s, std::vector<double>& out) {
    std::istringstream in(s);
    std::string w;
    out.clear();
    while (in >> w) {
        double v;
        if (!parse_number(w, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Takes the words of the different switches alike, so a gear may be "down" and engines "stopped".
// v keeps its old value when the word is unknown.
bool parse_bool(const std::string& s, bool& v) {
    const std::string u = upper(s);
    if (u == "1" || u == "ON" || u == "YES" || u == "TRUE" || u == "DOWN" || u == "RUNNING") { v = true; return true; }
    if (u == "0" || u == "OFF" || u == "NO" || u == "FALSE" || u == "UP" || u == "STOPPED") { v = false; return true; }
    return false;
}

std::string kg_text(double kg) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f kg", kg);
    return text;
}

// What is wrong when the aircraft is beyond its maximum zero-fuel or take-off mass; empty when
// it is within both.
std::string structural_limit_text(const FlightModel& fm) {
    // Relies on the stored mass, so update_mass_properties() must have run after the last change
    // of fuel or payload. The half kilogram of tolerance keeps pound-to-kilogram rounding from
    // raising the message at exactly the limit.
    const double zero_fuel = fm.mass_kg() - fm.fuel_total_kg();
    if (zero_fuel > a::kMaxZeroFuelMassKg + 0.5) {
        return "the payload of " + kg_text(zero_fuel - a::kEmptyMassKg) + " makes a zero-fuel mass of " + kg_text(zero_fuel) +
               ", above the aircraft's maximum of " + kg_text(a::kMaxZeroFuelMassKg);
    }
    // Tested second, so a payload that is too heavy on its own is reported as such and not as a
    // take-off mass that less fuel could cure.
    if (fm.mass_kg() > a::kMaxTakeoffMassKg + 0.5) {
        return "the payload and fuel make a mass of " + kg_text(fm.mass_kg()) + ", above the aircraft's maximum take-off mass of " +
               kg_text(a::kMaxTakeoffMassKg);
    }
    return {};
}

// Makes the part of a scenario key that names the tank: lower case with underscores for blanks, so
// "LEFT AUX" would give "left_aux".
std::string tank_key(int tank) {
    std::string k = a::kTankData[tank].name;
    for (char& c : k) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// Fills the tanks the way a load is usually taken on: the four group tanks evenly, then the
// external tanks, then the centre tank.
void distribute_fuel(FlightModel& fm, double kg) {
    // Every tank is emptied first, because the groups below do not include the main tanks and
    // these would otherwise keep their old fuel.
    for (int t = 0; t < a::kTanks; ++t) fm.set_tank_kg(t, 0.0);
    const int groups[][4] = {{a::kLeftTip, a::kRightTip, a::kLeftAux, a::kRightAux}, {a::kExternal1, a::kExternal2, -1, -1},
                             {a::kCenter, -1, -1, -1}};
    double left = std::max(kg, 0.0);
    for (const auto& g : groups) {
        int n = 0;
        double room = 0.0;
        for (int t : g)
            if (t >= 0) { ++n; room += fm.tank_capacity_kg(t); }
        // A group takes what it has room for and no more; with 50 t to load and 40 t of room, 10 t
        // go on to the next group.
        const double put = std::min(left, room);
        // Shares in proportion to capacity bring the tanks of a group to the same level: 15 t into
        // tanks of 20 t and 10 t gives 10 t and 5 t, both half full. That also keeps a symmetric
        // pair balanced.
        for (int t : g)
            if (t >= 0) fm.set_tank_kg(t, put * fm.tank_capacity_kg(t) / room);
        // What remains after the last group is dropped without a message, so the total on board
        // can end below the amount asked for.
        left -= put;
        (void)n;
    }
}

}  // namespace

std::string default_data_folder() { return VOLMAR_WORLD_DATA_DIR; }
std::string default_world_data_path() { return default_data_folder() + "/globe"; }

// world_ starts as an empty data set so that it can be used even if the load below fails. That
// error is not reported; without a runway the aircraft then stands at the body's default latitude
// and longitude.
FlightModelWorld::FlightModelWorld(const FlightModelOptions& options) : options_(options), world_(std::make_shared<WorldData>()) {
    std::string error;
    load_world_data(options_.world_data_path.empty() ? default_world_data_path() : options_.world_data_path, error);
    // A default state: parked on a runway, tanks half full, engines idle.
    distribute_fuel(fm_, 30000.0);
    // At home: Sheremetyevo 24L, or the world's first runway when it has no such aerodrome.
    const Runway* home = world_->runway("UUEE", "24L");
    if (!home && !world_->runways().empty()) home = &world_->runways().front();
    if (home) {
        const Runway& r = *home;
        fm_.body().lat = r.lat_deg / kRadToDeg;
        fm_.body().lon = r.lon_deg / kRadToDeg;
        // Level and pointing down the runway; the angles are heading, pitch and bank in radians.
        fm_.body().q = quat_from_euler(r.course_true_deg / kRadToDeg, 0.0, 0.0);
        fm_.set_ground_elevation(r.elevation_m);
    }
    // The ground elevation must belong to the home position before place_on_ground() sets the
    // aircraft on its gear there.
    refresh_environment();
    fm_.place_on_ground();
    fm_.settle_engines();
    // NaN marks a column for which the panel has given no value, which a real zero could not do.
    panel_values_.fill(std::nan(""));
    log_.set_plot_pair(options_.track_plot_first, options_.track_plot_second);
    if (!options_.track_log_path.empty()) log_.open(options_.track_log_path);
}

// Nothing changes when the data cannot be loaded. On success ils_ becomes this world's own copy of
// the table, so earlier additions to it are gone and later ones leave the shared, constant data as
// they were.
bool FlightModelWorld::load_world_data(const std::string& path, std::string& error) {
    std::shared_ptr<const WorldData> w = shared_world_data(path, error);
    if (!w) return false;
    world_ = std::move(w);
    ils_ = world_->ils();
    refresh_environment();
    return true;
}

// Brings what depends on position up to date: ground elevation, magnetic variation and radio
// reception. The heading given to the radios comes from the outputs of the last update_outputs(),
// so after a change of attitude that call must come first.
void FlightModelWorld::refresh_environment() {
    const double lat = fm_.body().lat * kRadToDeg, lon = fm_.body().lon * kRadToDeg;
    fm_.set_ground_elevation(world_->ground_elevation_m(lat, lon));
    magvar_deg_ = world_->magnetic_variation_deg(lat, lon);
    RadioPosition pos{lat, lon, fm_.body().alt, fm_.outputs().heading * kRadToDeg};
    radios_.update(*world_, ils_, pos);
}

// Follows simulated time, so it stands still in a pause, and wraps at midnight: a start at
// 23:59:00 plus 120 s gives 60 s, one minute past midnight.
double FlightModelWorld::local_time_s() const {
    return std::fmod(start_local_time_s_ + fm_.time_s(), 86400.0);
}

// why is overwritten in both cases and is empty when there is no fault.
bool FlightModelWorld::failed(std::string& why) const {
    why = fault_;
    return !fault_.empty();
}

// Adds host time to a remainder and runs as many fixed steps as fit. Once a fault is set it
// returns before touching a clock, which also keeps the message from being queued again each
// frame.
void FlightModelWorld::advance(double dt_s) {
    if (!fault_.empty()) return;
    // A NaN would pass through the clamp below and stay in both the frame clock and the step
    // remainder from then on.
    if (!std::isfinite(dt_s)) {
        fault_ = "a frame time that is not a number was refused";
        messages_.push_back(fault_);
        return;
    }
    // The limit grows with the simulation rate: at rate 4 up to 4 s may be run in one call, at
    // rate 1 or below 1 s. Negative times become 0.
    dt_s = clampd(dt_s, 0.0, kMaxFrameS * std::max(sim_rate_, 1.0));
    // Counted before the pause test, so the tick token keeps running while the aircraft stands
    // still.
    frame_clock_s_ += dt_s;
    if (paused_) return;
    step_remainder_s_ += dt_s;
    {
        // The meridian turns under the free gyro at (Ω + dλ/dt) sin φ; the reading falls behind
        // in the north. dλ/dt from the east velocity, guarded at the poles.
        const double lat = fm_.body().lat;
        const double cos_lat = std::max(std::cos(lat), 1e-6);
        const double lon_rate = fm_.body().v_ned.y / ((kEarthRadiusM + fm_.body().alt) * cos_lat);
        // At rest at 30 degrees north the reading falls by about 7.5 degrees an hour, half the
        // Earth's 15. The velocity and position are those at the end of the previous frame, one
        // value for the whole frame.
        gyro_drift_deg_ -= (kEarthRateRadS + lon_rate) * std::sin(lat) * dt_s * kRadToDeg;
        gyro_drift_deg_ = std::remainder(gyro_drift_deg_, 360.0);
    }
    // Rounds to the nearest step instead of down, so tiny errors in the frame time cannot turn six
    // steps into five and then seven. A frame of 2.7 steps runs 3 and leaves -0.3 to be made up by
    // the next; 2.2 steps run 2 and leave 0.2.
    while (step_remainder_s_ >= kStepS * 0.5) {
        // Must run before the step so that its aileron and elevator are the ones this step
        // integrates. It works from the outputs of the step before.
        run_autopilot();
        if (turbulence_.level() != TurbulenceLevel::kNone) {
            const Outputs& o = fm_.outputs();
            // The gusts are made in body axes and depend on height and airspeed; on the ground the
            // height is given as 0 whatever the reference point reads. With turbulence off the
            // gust is not written here, so whoever switches it off must clear the last one.
            const Vec3 g = turbulence_.step(kStepS, o.on_ground ? 0.0 : o.height_agl, o.air_data.tas_ms);
            // The rotation uses the attitude at the start of the step, because the model adds the
            // gust to a wind held in north-east-down axes.
            fm_.set_gust_ned(body_to_ned(fm_.body().q) * g);
        }
        fm_.step();
        // The model has kept the state of its last good step. The reason is copied to the world,
        // queued once as a message, and the rest of this frame, radios and log included, is left
        // out.
        if (!fm_.fault().empty()) {
            fault_ = fm_.fault();
            messages_.push_back(fault_);
            return;
        }
        // May go below zero after a step that was rounded up; the next frame's time pays it back.
        step_remainder_s_ -= kStepS;
        env_timer_s_ += kStepS;
        // About every 108 steps. The refresh sits inside the loop, so a fast simulation rate still
        // updates the ground once per simulated second and not once per frame.
        if (env_timer_s_ >= kEnvironmentPeriodS) {
            env_timer_s_ = 0.0;
            refresh_environment();
        }
    }
    // Radios every frame (their needles move smoothly).
    RadioPosition pos{fm_.body().lat * kRadToDeg, fm_.body().lon * kRadToDeg, fm_.body().alt, fm_.outputs().heading * kRadToDeg};
    radios_.update(*world_, ils_, pos);
    // At most one sample per frame. The next time is counted from the sample just taken, so after
    // a long frame the intervals start anew and missed samples are not made up.
    if (log_.active() && fm_.time_s() >= next_log_s_) {
        log_sample();
        next_log_s_ = fm_.time_s() + options_.track_log_interval_s;
    }
}

// Turns the outside static pressure into what an altimeter would show at the crew's setting. With
// the setting at the actual sea-level pressure on a standard day it is close to the true altitude.
double FlightModelWorld::baro_altitude_m() const {
    return indicated_altitude_m(fm_.outputs().air.pressure_pa, altimeter_setting_hpa_ * 100.0);
}

// Takes one row from the state after the last step, converting to the log's units. Surface columns
// hold actual positions, while the throttle columns hold the levers as commanded.
void FlightModelWorld::log_sample() {
    const Outputs& o = fm_.outputs();
    const Surfaces& s = fm_.surfaces();
    TrackSample t{};
    t.time_s = fm_.time_s();
    t.lat_deg = fm_.body().lat * kRadToDeg;
    t.lon_deg = fm_.body().lon * kRadToDeg;
    t.alt_m = fm_.body().alt;
    t.baro_alt_m = baro_altitude_m();
    t.height_agl_m = o.height_agl;
    // The calibrated airspeed stands in for the indicated one, here as in the airspeed token and
    // variable.
    t.ias_kt = o.air_data.cas_ms * kKnotsPerMs;
    t.tas_kt = o.air_data.tas_ms * kKnotsPerMs;
    t.ground_speed_kt = o.ground_speed * kKnotsPerMs;
    t.mach = o.air_data.mach;
    t.vertical_speed_ms = o.vertical_speed;
    t.heading_true_deg = o.heading * kRadToDeg;
    t.pitch_deg = o.pitch * kRadToDeg;
    t.bank_deg = o.bank * kRadToDeg;
    t.aoa_deg = o.alpha * kRadToDeg;
    t.aileron = s.aileron;
    t.elevator = s.elevator;
    t.rudder = s.rudder;
    t.trim_pct = s.trim_pct;
    for (int i = 0; i < a::kEngines; ++i) t.throttle[i] = fm_.controls().throttle[static_cast<size_t>(i)];
    t.flaps_deg = s.flap_deg;
    // The nose leg alone is logged; index 0 is the nose, 1 the left and 2 the right leg.
    t.gear = s.gear[0];
    t.spoiler = s.spoiler;
    t.on_ground = o.on_ground ? 1 : 0;
    t.fuel_kg = fm_.fuel_total_kg();
    t.mass_kg = fm_.mass_kg();
    t.ground_speed_kmh = o.ground_speed * kKmhPerMs;
    // The remainder brings the difference into -180 .. 180: a track of 2 and a heading of 358
    // degrees give -356, logged as 4 degrees of drift to the right.
    t.drift_deg = std::remainder((o.track - o.heading) * kRadToDeg, 360.0);
    for (size_t i = 0; i < kPanelColumns; ++i) t.panel[i] = panel_values_[i];
    log_.add(t);
}

// The values are blanked along with the new names so that an old number cannot show up under a new
// heading.
void FlightModelWorld::set_panel_columns(const std::vector<std::string>& names) {
    log_.set_panel_columns(names);
    panel_values_.fill(std::nan(""));
}

// Columns past count become NaN and values past the last column are ignored, so the caller need
// not know how many columns the log has.
void FlightModelWorld::set_panel_values(const double* values, size_t count) {
    for (size_t i = 0; i < kPanelColumns; ++i) panel_values_[i] = i < count ? values[i] : std::nan("");
}

// Queues the message when the limit is first passed and not again while it stays passed. Once the
// aircraft is back within its limits, passing them again is reported anew.
void FlightModelWorld::check_structural_limits() {
    const std::string over = structural_limit_text(fm_);
    if (!over.empty() && !over_structural_limit_) messages_.push_back(over);
    over_structural_limit_ = !over.empty();
}

// Hands out messages oldest first, one per call, so a host empties the queue by calling until the
// result is false. message is left as it was when there is none.
bool FlightModelWorld::take_message(std::string& message) {
    if (messages_.empty()) return false;
    message = messages_.front();
    messages_.erase(messages_.begin());
    return true;
}

// Adds a last sample regardless of the interval, so the log ends with the final state. Without an
// active log nothing happens and the plot path keeps its value.
void FlightModelWorld::finish() {
    if (log_.active()) {
        log_sample();
        plot_path_ = log_.finish();
    }
}

// --- Tokens ------------------------------------------------------------------------------------
bool FlightModelWorld::token(int32_t id, double& v) const {
    const Outputs& o = fm_.outputs();
    const Surfaces& s = fm_.surfaces();
    const Controls& c = fm_.controls();
    const auto& eng = fm_.engines();
    const double heading_true = o.heading * kRadToDeg;
    // The test for zero capacity is needed because some tanks of the host's list are not fitted on
    // this aircraft; their level reads 0 instead of a division by zero.
    auto tank_level = [&](int t) {
        const double cap = fm_.tank_capacity_kg(t);
        return cap > 0.0 ? fm_.tank_kg(t) / cap * kTankLevelFull : 0.0;
    };
    auto tank_capacity_gal = [&](int t) { return a::kTankData[t].capacity_l / a::kLitresPerGallon; };
    const bool generator = std::any_of(eng.begin(), eng.end(), [](const Engine& e) { return e.running && e.n2 > kGeneratorN2; });
    // Compares the id with four tokens of every engine's block, the block of engine i lying i
    // strides after the first. Leaves v alone and returns false when none of them matches.
    auto engine_value = [&](int base, int n1, int n2, int egt, int ff) -> bool {
        // Engine blocks of tokens: N1, N2, EGT, fuel flow at fixed offsets from the first.
        for (int i = 0; i < a::kEngines; ++i) {
            const int off = base + kEngineTokenStride * i;
            const Engine& e = eng[static_cast<size_t>(i)];
            if (id == off + n1) { v = e.n1; return true; }
            if (id == off + n2) { v = e.n2; return true; }
            if (id == off + egt) { v = e.egt_k * 1.8; return true; }   // kelvin to degrees Rankine
            if (id == off + ff) { v = e.fuel_flow_kg_h / a::kKgPerPound; return true; }
        }
        return false;
    };
    // The first switch picks the receiver so that the second can serve both with one case. A
    // shared case added below must be listed here too, or nav is still null when it is used.
    const NavReceiver* nav = nullptr;
    switch (id) {
    case HOST_TOKEN_NAV1_FREQUENCY: case HOST_TOKEN_NAV1_RADIAL: case HOST_TOKEN_NAV1_DME:
    case HOST_TOKEN_NAV1_COURSE: case HOST_TOKEN_NAV1_DEVIATION: case HOST_TOKEN_NAV1_GLIDE_DEVIATION:
    case HOST_TOKEN_NAV1_FLAGS: case HOST_TOKEN_NAV1_SIGNAL: case HOST_TOKEN_NAV1_GLIDE_FLAG:
    case HOST_TOKEN_NAV1_HOST_COURSE: case HOST_TOKEN_NAV1_BEARING: case HOST_TOKEN_NAV1_NEEDLE:
        nav = &radios_.nav[0]; break;
    case HOST_TOKEN_NAV2_FREQUENCY: case HOST_TOKEN_NAV2_RADIAL: case HOST_TOKEN_NAV2_DME:
    case HOST_TOKEN_NAV2_DEVIATION: case HOST_TOKEN_NAV2_FLAGS: case HOST_TOKEN_NAV2_SIGNAL:
    case HOST_TOKEN_NAV2_GLIDE_FLAG: case HOST_TOKEN_NAV2_HOST_COURSE: case HOST_TOKEN_NAV2_BEARING:
    case HOST_TOKEN_NAV2_NEEDLE: case HOST_TOKEN_NAV2_GLIDE_DEVIATION:
        nav = &radios_.nav[1]; break;
    default: break;
    }
    switch (id) {
    case HOST_TOKEN_TICK: v = std::floor(frame_clock_s_ * kTicksPerSecond); return true;
    case HOST_TOKEN_LOCAL_HOURS: v = std::floor(local_time_s() / 3600.0); return true;
    case HOST_TOKEN_LOCAL_MINUTES: v = std::floor(std::fmod(local_time_s(), 3600.0) / 60.0); return true;
    case HOST_TOKEN_LOCAL_SECONDS: v = std::floor(std::fmod(local_time_s(), 60.0)); return true;
    case HOST_TOKEN_PANEL_LIGHTS: v = panel_lights_ ? 1 : 0; return true;
    case HOST_TOKEN_PITOT_HEAT: v = pitot_heat_ ? 1 : 0; return true;
    case HOST_TOKEN_COM1_FREQUENCY: v = radios_.com_bcd[0]; return true;
    case HOST_TOKEN_COM2_FREQUENCY: v = radios_.com_bcd[1]; return true;
    case HOST_TOKEN_NAV1_FREQUENCY: case HOST_TOKEN_NAV2_FREQUENCY: v = nav->frequency_bcd; return true;
    case HOST_TOKEN_NAV1_RADIAL: case HOST_TOKEN_NAV2_RADIAL:
        // With the bearing token the module rebuilds the radial: radial = this + bearing.
        v = nav->receiving ? (nav->radial_mag_deg - nav->relative_bearing_deg) * kAngleToken : 0.0;
        return true;
    case HOST_TOKEN_NAV1_DME: case HOST_TOKEN_NAV2_DME:
        // The minus one tells a station without distance equipment from a true distance of 0.
        v = nav->receiving && nav->has_dme ? nav->dme_nm : -1.0; return true;
    case HOST_TOKEN_NAV1_COURSE: v = nav->course_deg; return true;
    case HOST_TOKEN_NAV1_DEVIATION: case HOST_TOKEN_NAV2_DEVIATION:
        v = nav->receiving ? nav->deviation : 0.0; return true;
    case HOST_TOKEN_NAV1_GLIDE_DEVIATION: case HOST_TOKEN_NAV2_GLIDE_DEVIATION:
        v = nav->glide_received ? nav->glide_deviation : 0.0; return true;
    case HOST_TOKEN_NAV1_FLAGS: case HOST_TOKEN_NAV2_FLAGS:
        // Bit 0 TO, bit 1 localiser, bit 2 FROM.
        v = nav->receiving ? (nav->to_flag ? 1 : 0) + (nav->localizer ? 2 : 0) + (nav->from_flag ? 4 : 0) : 0; return true;
    case HOST_TOKEN_NAV1_SIGNAL: case HOST_TOKEN_NAV2_SIGNAL: v = nav->signal; return true;
    case HOST_TOKEN_NAV1_GLIDE_FLAG: case HOST_TOKEN_NAV2_GLIDE_FLAG: v = nav->glide_received ? 1 : 0; return true;
    case HOST_TOKEN_NAV1_HOST_COURSE: case HOST_TOKEN_NAV2_HOST_COURSE: v = std::floor(nav->course_deg); return true;
    case HOST_TOKEN_NAV1_BEARING: case HOST_TOKEN_NAV2_BEARING:
        v = nav->receiving ? -nav->relative_bearing_deg * kAngleToken : 0.0; return true;
    case HOST_TOKEN_NAV1_NEEDLE: case HOST_TOKEN_NAV2_NEEDLE:
        v = nav->receiving ? nav->relative_bearing_deg : 0.0; return true;
    case HOST_TOKEN_MARKER: v = radios_.marker; return true;
    case HOST_TOKEN_NAV_RECEIVER_EXTRA: v = 0; return true;
    case HOST_TOKEN_ON_GROUND: v = o.on_ground ? 1 : 0; return true;
    case HOST_TOKEN_INDICATED_AIRSPEED: v = o.air_data.cas_ms * kKnotsPerMs; return true;
    case HOST_TOKEN_MACH: v = o.air_data.mach * kMachTokenScale; return true;
    case HOST_TOKEN_VERTICAL_SPEED: v = o.vertical_speed * kVerticalSpeedScale; return true;
    case HOST_TOKEN_TURN_BALL:
        // Full deflection at a quarter g of side force: a specific force of -0.125 g sideways
        // gives 63.5, half the scale. Beyond a quarter g the ball stays at its stop.
        v = clampd(-o.specific_force.y / kStandardGravity / kBallFullScaleG * 127.0, -127.0, 127.0); return true;
    case HOST_TOKEN_TURN_RATE: v = o.heading_rate * kRadToDeg * kTurnRateScale; return true;
    // The degrees are taken as a part of the full circle, so 90 degrees north gives a quarter of
    // the meridian's length.
    case HOST_TOKEN_LATITUDE: v = fm_.body().lat * kRadToDeg / 360.0 * kLatitudeTokenMetres; return true;
    case HOST_TOKEN_LONGITUDE: v = fm_.body().lon * kRadToDeg / 360.0 * kLongitudeTokenFull; return true;
    case HOST_TOKEN_ALTITUDE: v = fm_.body().alt; return true;
    case HOST_TOKEN_BARO_ALTITUDE:
        // Setting 2 is metres; with the other settings the altitude goes out in feet.
        v = units_setting_ == 2 ? baro_altitude_m() : baro_altitude_m() * kFeetPerMetre; return true;
    case HOST_TOKEN_ALTIMETER_SETTING: v = altimeter_setting_hpa_; return true;
    case HOST_TOKEN_PITCH: v = -o.pitch * kRadToDeg; return true;                    // host: nose up negative
    case HOST_TOKEN_BANK: v = -o.bank * kRadToDeg; return true;                     // host: left bank positive
    // Variation is positive to the east and is taken off the true heading. True 5 with 11 east
    // gives -6, wrapped to 354.
    case HOST_TOKEN_MAGNETIC_HEADING: v = wrap360(heading_true - magvar_deg_); return true;
    case HOST_TOKEN_GYRO_DRIFT:
        v = gyro_drift_deg_; return true;                         // the host's directional gyro
    case HOST_TOKEN_TRUE_HEADING: v = heading_true; return true;
    case HOST_TOKEN_TANK_CENTER_LEVEL: v = tank_level(a::kCenter); return true;
    case HOST_TOKEN_TANK_CENTER_CAPACITY: v = tank_capacity_gal(a::kCenter); return true;
    case HOST_TOKEN_TANK_LEFT_MAIN_LEVEL: v = tank_level(a::kLeftMain); return true;
    case HOST_TOKEN_TANK_LEFT_MAIN_CAPACITY: v = tank_capacity_gal(a::kLeftMain); return true;
    case HOST_TOKEN_TANK_LEFT_AUX_LEVEL: v = tank_level(a::kLeftAux); return true;
    case HOST_TOKEN_TANK_LEFT_AUX_CAPACITY: v = tank_capacity_gal(a::kLeftAux); return true;
    case HOST_TOKEN_TANK_LEFT_TIP_LEVEL: v = tank_level(a::kLeftTip); return true;
    case HOST_TOKEN_TANK_LEFT_TIP_CAPACITY: v = tank_capacity_gal(a::kLeftTip); return true;
    case HOST_TOKEN_TANK_RIGHT_MAIN_LEVEL: v = tank_level(a::kRightMain); return true;
    case HOST_TOKEN_TANK_RIGHT_MAIN_CAPACITY: v = tank_capacity_gal(a::kRightMain); return true;
    case HOST_TOKEN_TANK_RIGHT_AUX_LEVEL: v = tank_level(a::kRightAux); return true;
    case HOST_TOKEN_TANK_RIGHT_AUX_CAPACITY: v = tank_capacity_gal(a::kRightAux); return true;
    case HOST_TOKEN_TANK_RIGHT_TIP_LEVEL: v = tank_level(a::kRightTip); return true;
    case HOST_TOKEN_TANK_RIGHT_TIP_CAPACITY: v = tank_capacity_gal(a::kRightTip); return true;
    // The cockpit's left brake gauge shows token 321, the right one 320.
    case HOST_TOKEN_BRAKE_LEFT: v = s.brake[0] * kBrakeScale; return true;              // left brake
    case HOST_TOKEN_BRAKE_RIGHT: v = s.brake[1] * kBrakeScale; return true;              // right brake
    case HOST_TOKEN_PARKING_BRAKE: v = c.parking_brake ? kBrakeScale : 0.0; return true;   // parking brake
    case HOST_TOKEN_SPOILER_LEFT: case HOST_TOKEN_SPOILER_RIGHT: v = s.spoiler * kLeverFull; return true;
    case HOST_TOKEN_FLAPS: v = s.flap_deg / a::kFlapMaxDeg * kLeverFull; return true;
    case HOST_TOKEN_GEAR_NOSE: v = s.gear[0] * kAxisFull; return true;
    case HOST_TOKEN_GEAR_LEFT: v = s.gear[1] * kAxisFull; return true;
    case HOST_TOKEN_GEAR_RIGHT: v = s.gear[2] * kAxisFull; return true;
    case HOST_TOKEN_UNITS_SETTING: v = units_setting_; return true;
    case HOST_TOKEN_SIM_RATE: v = sim_rate_ * 256.0; return true;
    case HOST_TOKEN_OUTSIDE_AIR_TEMPERATURE: v = o.air.temperature_k - kKelvinOffset; return true;
    // Standing or in level flight the body feels 1 g upwards, which is negative z in body axes;
    // the sign makes that a load factor of +1.
    case HOST_TOKEN_LOAD_FACTOR: v = -o.specific_force.z / kStandardGravity * kLoadFactorScale; return true;
    case HOST_TOKEN_BEACON_LIGHT: v = beacon_light_ ? 1 : 0; return true;
    case HOST_TOKEN_TAXI_LIGHT: v = taxi_light_ ? 1 : 0; return true;
    case HOST_TOKEN_NAV_LIGHTS: v = nav_lights_ ? 1 : 0; return true;
    case HOST_TOKEN_SPEED_LONGITUDINAL: v = o.v_body.x * kFeetPerMetre; return true;
    case HOST_TOKEN_SPEED_LATERAL: v = o.v_body.y * kFeetPerMetre; return true;
    case HOST_TOKEN_VELOCITY_NORTH: v = fm_.body().v_ned.x * kFeetPerMetre; return true;    // north
    case HOST_TOKEN_VELOCITY_EAST: v = fm_.body().v_ned.y * kFeetPerMetre; return true;    // east
    case HOST_TOKEN_VELOCITY_UP: v = -fm_.body().v_ned.z * kFeetPerMetre; return true;   // up
    case HOST_TOKEN_THROTTLE1: v = c.throttle[0]; return true;
    case HOST_TOKEN_THROTTLE2: v = c.throttle[1]; return true;
    case HOST_TOKEN_THROTTLE3: v = c.throttle[2]; return true;
    case HOST_TOKEN_THROTTLE4: v = c.throttle[3]; return true;
    case HOST_TOKEN_SIM_TIME: v = fm_.time_s(); return true;
    case HOST_TOKEN_RADIO_HEIGHT: v = o.height_agl; return true;
    case HOST_TOKEN_BUS_VOLTAGE:
        // The battery switch comes before everything else: with it off the bus is dead even with
        // engines running. With it on, a generator or ground power gives the higher voltage,
        // ground power counting just while the aircraft is on the ground.
        v = battery_master_ ? (generator || (ground_power_ && o.on_ground) ? kGeneratorVolts : kBatteryVolts) : 0.0; return true;
    case HOST_TOKEN_BATTERY_VOLTAGE: v = battery_master_ ? kBatteryVolts : 0.0; return true;
    // The control signs have left roll positive, the token the other way round, hence the minus.
    // The value is in radians of the actual surface.
    case HOST_TOKEN_AILERON_DEFLECTION: v = -s.aileron * a::kAileronMaxRad; return true;
    case HOST_TOKEN_RUDDER_DEFLECTION: v = -s.rudder * a::kRudderMaxRad; return true;
    case HOST_TOKEN_ANGLE_OF_ATTACK: v = o.alpha; return true;
    case HOST_TOKEN_CENTER_OF_GRAVITY: v = fm_.cg_percent_mac() / 100.0; return true;
    case HOST_TOKEN_ENGINE1_STATE: case HOST_TOKEN_ENGINE2_STATE: case HOST_TOKEN_ENGINE3_STATE: case HOST_TOKEN_ENGINE4_STATE:
        // Depends on the four state ids being consecutive, since their difference is used directly
        // as the engine's index.
        v = eng[static_cast<size_t>(id - HOST_TOKEN_ENGINE1_STATE)].running ? 1 : 0; return true;
    case HOST_TOKEN_ENGINE1_RPM: case HOST_TOKEN_ENGINE2_RPM: case HOST_TOKEN_ENGINE3_RPM: case HOST_TOKEN_ENGINE4_RPM:
        // N2 in percent times the host's full-scale value divided by 100, so 50 percent shows as
        // half of the full scale.
        v = eng[static_cast<size_t>((id - HOST_TOKEN_ENGINE1_RPM) / kEngineRpmStride)].n2 * kEngineRpmScale; return true;
    default: break;
    }
    // The last resort for ids that no case has taken. Its false is what tells the caller that the
    // token is unknown.
    return engine_value(HOST_TOKEN_ENGINE1_N1, 0, HOST_TOKEN_ENGINE1_N2 - HOST_TOKEN_ENGINE1_N1,
                        HOST_TOKEN_ENGINE1_EGT - HOST_TOKEN_ENGINE1_N1, HOST_TOKEN_ENGINE1_FUEL_FLOW - HOST_TOKEN_ENGINE1_N1);
}

// --- Simulation variables ---------------------------------------------------------------------
int32_t FlightModelWorld::sim_var_id(std::string_view name) const {
    std::string n(name);
    n = upper(trim(n));
    const size_t colon = n.find(':');
    if (colon != std::string::npos) n = n.substr(0, colon);
    const auto& t = var_table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == n) return static_cast<int32_t>(i);
    return -1;
}

// An id outside the table is answered with the neutral unit instead of a null pointer, so the
// caller can print it as it is.
const char* FlightModelWorld::sim_var_units(int32_t id) const {
    const auto& t = var_table();
    if (id < 0 || static_cast<size_t>(id) >= t.size()) return "number";
    return t[static_cast<size_t>(id)].units;
}

// Reads one variable in the units its table row names. Unknown ids, engines or stations give 0 and
// not an error.
double FlightModelWorld::sim_var(int32_t id, int32_t index) const {
    const auto& t = var_table();
    if (id < 0 || static_cast<size_t>(id) >= t.size()) return 0.0;
    const VarEntry& e = t[static_cast<size_t>(id)];
    const Outputs& o = fm_.outputs();
    const Surfaces& s = fm_.surfaces();
    const auto engine = [&](int32_t i) -> const Engine* {
        const int32_t n = i >= 1 ? i - 1 : 0;   // engines are numbered from 1; index 0 is the first
        // An engine number past the last gives a null pointer, which the cases below turn into 0.
        return n < a::kEngines ? &fm_.engines()[static_cast<size_t>(n)] : nullptr;
    };
    // Index 2 is the second receiver; everything else, 0 included, is the first.
    const int adf = index == 2 ? 1 : 0;
    switch (e.var) {
    case Var::ElevatorTrim: return s.trim_pct;
    case Var::AileronTrim: case Var::RudderTrim: return 0.0;
    case Var::ElevatorPos: return -s.elevator * 100.0;   // positive: trailing edge up (nose up)
    case Var::AileronPos: return s.aileron * 100.0;
    case Var::RudderPos: return s.rudder * 100.0;
    case Var::CgPercent: return fm_.cg_percent_mac();
    // Exits count from 0, whereas engines and payload stations count from 1.
    case Var::ExitOpen: return index >= 0 && index < 4 ? exits_pct_[index] : 0.0;
    case Var::CanopyOpen: return canopy_pct_;
    case Var::BatteryMaster: return battery_master_ ? 1.0 : 0.0;
    case Var::TotalWeight: return fm_.mass_kg() / a::kKgPerPound;
    case Var::EmptyWeight: return fm_.empty_mass_kg() / a::kKgPerPound;
    // Two divisions: kilograms to pounds, then pounds to gallons by the fuel's weight per gallon.
    // set_sim_var() multiplies by the same two constants to go back.
    case Var::TankQuantity: return fm_.tank_kg(e.tank) / a::kKgPerPound / a::kFuelPoundsPerGallon;
    case Var::TankLevel: {
        const double cap = fm_.tank_capacity_kg(e.tank);
        return cap > 0.0 ? fm_.tank_kg(e.tank) / cap * 100.0 : 0.0;
    }
    case Var::TankCapacity: return a::kTankData[e.tank].capacity_l / a::kLitresPerGallon;
    case Var::FuelDensity: return a::kFuelPoundsPerGallon;
    case Var::FuelTotalQuantity: return fm_.fuel_total_kg() / a::kKgPerPound / a::kFuelPoundsPerGallon;
    case Var::FuelTotalWeight: return fm_.fuel_total_kg() / a::kKgPerPound;
    case Var::PayloadWeight: return index >= 1 && index <= 2 ? fm_.payload_kg(index - 1) / a::kKgPerPound : 0.0;
    case Var::AirspeedIndicated: return o.air_data.cas_ms * kKmhPerMs;
    case Var::AirspeedTrue: return o.air_data.tas_ms * kKmhPerMs;
    // Body rates in the host's axes (x right, y up, z forward): pitch down, yaw right, roll left
    // positive, degrees per second.
    case Var::RotationX: return -fm_.body().omega.y * kRadToDeg;
    case Var::RotationY: return fm_.body().omega.z * kRadToDeg;
    case Var::RotationZ: return -fm_.body().omega.x * kRadToDeg;
    // The GPS has no flight plan in this world: the way-point variables read 0 and the ground
    // track alone is real.
    case Var::GpsActive: return 0.0;
    case Var::GpsDesiredTrack: case Var::GpsDistance: case Var::GpsCrossTrack: case Var::GpsTrackError: return 0.0;
    case Var::GpsGroundTrack: return o.track * kRadToDeg;
    case Var::GearSteer: return s.nose_wheel_deg;
    case Var::LightTaxi: return taxi_light_ ? 1.0 : 0.0;
    case Var::LightLanding: return landing_lights_ ? 1.0 : 0.0;
    case Var::LightBeacon: return beacon_light_ ? 1.0 : 0.0;
    case Var::LightNav: return nav_lights_ ? 1.0 : 0.0;
    // This is the highest handle index and not the number of positions, so the handle index
    // divided by it runs from 0 to 1.
    case Var::FlapsPositions: return a::kFlapPositions - 1;
    case Var::FlapsIndex: return fm_.controls().flap_handle;
    case Var::AdfRadial: return radios_.adf[adf].receiving ? radios_.adf[adf].relative_bearing_deg : 0.0;
    case Var::AdfActive: return radios_.adf[adf].active_bcd();
    case Var::AdfExt: return radios_.adf[adf].ext_bcd();
    case Var::AdfSignal: return radios_.adf[adf].signal;
    case Var::Latitude: return fm_.body().lat * kRadToDeg;
    case Var::Longitude: return fm_.body().lon * kRadToDeg;
    case Var::Altitude: return fm_.body().alt;
    case Var::HeadingTrue: return o.heading * kRadToDeg;
    case Var::HeadingMagnetic: return wrap360(o.heading * kRadToDeg - magvar_deg_);
    case Var::Pitch: return -o.pitch * kRadToDeg;
    case Var::Bank: return -o.bank * kRadToDeg;
    case Var::OnGround: return o.on_ground ? 1.0 : 0.0;
    case Var::EngineCombustion: { const Engine* g = engine(index); return g && g->running ? 1.0 : 0.0; }
    case Var::ThrottlePosition: {
        const int32_t n = index >= 1 ? index - 1 : 0;
        // The lever's range begins at -0.25, so full reverse reads as -25 percent.
        return n < a::kEngines ? fm_.controls().throttle[static_cast<size_t>(n)] * 100.0 : 0.0;
    }
    case Var::EngineN1: { const Engine* g = engine(index); return g ? g->n1 : 0.0; }
    case Var::EngineN2: { const Engine* g = engine(index); return g ? g->n2 : 0.0; }
    case Var::ParkingBrake: return fm_.controls().parking_brake ? 1.0 : 0.0;
    case Var::GearHandle: return fm_.controls().gear_down ? 1.0 : 0.0;
    case Var::Mach: return o.air_data.mach;
    case Var::IndicatedAltitude: return baro_altitude_m();
    case Var::ApMaster: return ap_.master() ? 1.0 : 0.0;
    case Var::ApHeadingLock: return ap_.heading_hold() ? 1.0 : 0.0;
    case Var::ApHeadingLockDir: return ap_.heading_bug_deg();
    case Var::ApAltitudeLock: return ap_.altitude_hold() ? 1.0 : 0.0;
    case Var::ApAltitudeLockVar: return ap_.altitude_target_m();
    case Var::ApMaxBank: return ap_.max_bank_deg();
    case Var::ApThrottleArm: return autothrottle_armed_ ? 1.0 : 0.0;
    }
    return 0.0;
}

// Writes the few variables that have a case here; the rest are read-only and return false. A value
// that is not finite is refused before it can reach a tank or a control.
bool FlightModelWorld::set_sim_var(int32_t id, int32_t index, double value) {
    const auto& t = var_table();
    if (id < 0 || static_cast<size_t>(id) >= t.size() || !std::isfinite(value)) return false;
    const VarEntry& e = t[static_cast<size_t>(id)];
    switch (e.var) {
    case Var::TankQuantity:
        // Gallons to pounds to kilograms. The mass, centre of gravity and inertia are stored in
        // the model, so they have to be worked out again after the tank changes.
        fm_.set_tank_kg(e.tank, value * a::kFuelPoundsPerGallon * a::kKgPerPound);
        fm_.update_mass_properties();
        return true;
    case Var::TankLevel:
        fm_.set_tank_kg(e.tank, value / 100.0 * fm_.tank_capacity_kg(e.tank));
        fm_.update_mass_properties();
        return true;
    case Var::PayloadWeight:
        if (index < 1 || index > a::kPayloadStations) return false;
        // Reports a load outside the station's range but does not refuse it: the value still goes
        // to set_payload_kg() below. Half a kilogram of tolerance allows for the rounding of
        // pounds.
        if (value * a::kKgPerPound > a::kMaxStationPayloadKg + 0.5 || value < 0.0) {
            messages_.push_back("payload station " + std::to_string(index) + ": " + std::to_string(std::lround(value)) +
                                " lb is outside what a station holds (0 .. " + std::to_string(std::lround(a::kLoadPanelMaxPayloadLb)) +
                                " lb); held at the limit");
        }
        fm_.set_payload_kg(index - 1, value * a::kKgPerPound);
        // Has to precede the limit check, which reads the stored mass and would otherwise judge
        // the load before this change.
        fm_.update_mass_properties();
        check_structural_limits();
        return true;
    case Var::ExitOpen:
        if (index < 0 || index > 3) return false;
        exits_pct_[index] = clampd(value, 0.0, 100.0);
        return true;
    case Var::CanopyOpen: canopy_pct_ = clampd(value, 0.0, 100.0); return true;
    case Var::BatteryMaster: battery_master_ = value != 0.0; return true;
    case Var::ParkingBrake: fm_.controls().parking_brake = value != 0.0; return true;
    case Var::EngineCombustion: {
        const int32_t n = index >= 1 ? index - 1 : 0;
        if (n >= a::kEngines) return false;
        fm_.set_engine_running(n, value != 0.0);
        return true;
    }
    // The fraction is cut off before the clamp, so 2.9 selects position 2. The handle is set here;
    // the flaps follow at their own rate.
    case Var::FlapsIndex: fm_.controls().flap_handle = std::clamp(static_cast<int>(value), 0, a::kFlapPositions - 1); return true;
    default: return false;
    }
}

// --- Key events -------------------------------------------------------------------------------
namespace {

// The view events: look directions of the 2D cockpit in the order forward, forward-right,
// right, back-right, back, back-left, left, forward-left (the simulator's eight look keys).
constexpr uint32_t kViewEvents[] = {65734, 65856, 65672, 65857, 65735, 65855, 65671, 65854};
constexpr double kViewStepDeg = 45.0;
constexpr uint32_t kViewReturn = 66415;   // back to the view ahead
constexpr uint32_t kAutolandTouchdown = 66064, kAutolandStop = 66065;
// Host commands whose effect lies in the host's own panel handling, not in the aircraft:
// the navigation panel's open command of OpenPanel_Nav and the four lever areas of the
// throttle quadrant, which the simulator sends itself for mouse areas without a handler.
// The world accepts them (they are not gaps) and does nothing with them.
constexpr uint32_t kHostPanelCommands[] = {66142, 66494, 66495, 66496, 66497};
constexpr double kMetresPerFoot = 0.3048;

}  // namespace

// An event without an effect in this world is counted, so that the run can report which commands
// went unanswered.
void FlightModelWorld::key_event(uint32_t event_id, int32_t value) {
    if (!act_on_event(event_id, value)) note_ignored(event_id);
}

// Keeps one counter per event id in a small fixed table. Once that is full, known ids go on
// counting, and events with new ids are added up in a single overflow counter.
void FlightModelWorld::note_ignored(uint32_t event_id) {
    for (size_t i = 0; i < ignored_count_; ++i) {
        if (ignored_[i].id == event_id) {
            ++ignored_[i].count;
            return;
        }
    }
    if (ignored_count_ < kIgnoredKept) ignored_[ignored_count_++] = {event_id, 1};
    else ++ignored_overflow_;
}

// The table's used part comes first. The overflow entry counts events, not different ids.
bool FlightModelWorld::events_not_acted_on(std::vector<IgnoredEvent>& out) const {
    out.assign(ignored_.begin(), ignored_.begin() + static_cast<std::ptrdiff_t>(ignored_count_));
    if (ignored_overflow_ > 0) out.push_back({0, ignored_overflow_});   // id 0: others beyond the table
    return true;
}

// One line per automatic-landing event that arrived at least once. Text past the buffer's 200
// characters would be cut by snprintf and not overrun it.
std::vector<std::string> FlightModelWorld::run_notes() const {
    std::vector<std::string> notes;
    for (const LoggedEvent& e : autoland_log_) {
        if (e.count == 0) continue;
        char line[200];
        std::snprintf(line, sizeof line, "automatic-landing event %u (%s) received %llu time(s), first at %.1f s at %.0f km/h ground speed, last at %.1f s",
                      e.id, e.id == kAutolandTouchdown ? "touchdown" : "below 10 km/h", static_cast<unsigned long long>(e.count),
                      e.first_s, e.first_ground_speed_kmh, e.last_s);
        notes.push_back(line);
    }
    return notes;
}

// Carries out one host event and says whether it is known. True does not mean that something
// changed: gear up on the ground, an unknown selector code or a bad frequency code are accepted
// and leave things as they were.
bool FlightModelWorld::act_on_event(uint32_t event_id, int32_t value) {
    Controls& c = fm_.controls();
    // The two readings of an axis: centred, where -16384, 0 and 16384 give -1, 0 and 1, and
    // one-sided, where the same values give 0, 0.5 and 1.
    const double axis = clampd(value / kAxisFull, -1.0, 1.0);
    const double axis_0_1 = clampd((value + kAxisFull) / (2.0 * kAxisFull), 0.0, 1.0);
    // Reaches 0 .. 1 and no lower, so setting a lever this way also takes the engine out of
    // reverse.
    auto throttle_set = [&](int engine) { c.throttle[static_cast<size_t>(engine)] = clampd(value / kLeverFull, 0.0, 1.0); };
    auto throttle_axis = [&](int engine) { c.throttle[static_cast<size_t>(engine)] = axis_0_1; };
    auto reverse_step = [&](int engine) {
        double& t = c.throttle[static_cast<size_t>(engine)];
        // Each key lowers the lever by 0.02 and passes through idle into reverse. From idle it
        // takes 13 keys to the stop at -0.25.
        t = std::max(t - kThrottleKeyStep, -0.25);
    };
    auto selector = [&](int engine) {
        switch (value) {
        // The codes are listed one by one because they have gaps: 7 to 10 and 13 to 15 name no
        // tank here and must not be stored.
        case kSelectorOff: case kSelectorAll: case kSelectorLeftMain: case kSelectorRightMain: case kSelectorLeftAux:
        case kSelectorRightAux: case kSelectorCenter: case kSelectorRightTip: case kSelectorLeftTip:
        case kSelectorExternal1: case kSelectorExternal2:
            c.selector[static_cast<size_t>(engine)] = value;
            break;
        default: break;   // an unknown selector code leaves the selection as it is
        }
    };
    for (size_t i = 0; i < std::size(kViewEvents); ++i) {
        if (event_id == kViewEvents[i]) {
            // The position in the list is the direction in steps of 45 degrees clockwise: event
            // 65672 stands at index 2 and looks right, at 90.
            view_direction_deg_ = static_cast<double>(i) * kViewStepDeg;
            return true;
        }
    }
    if (std::find(std::begin(kHostPanelCommands), std::end(kHostPanelCommands), event_id) != std::end(kHostPanelCommands)) return true;
    auto log_autoland = [&](size_t slot) {
        LoggedEvent& e = autoland_log_[slot];
        // The first event fixes the id, time and ground speed; later ones move just the last time
        // and the count.
        if (e.count++ == 0) {
            e.id = event_id;
            e.first_s = fm_.time_s();
            e.first_ground_speed_kmh = fm_.outputs().ground_speed * kKmhPerMs;
        }
        e.last_s = fm_.time_s();
    };
    switch (event_id) {
    // The crew's position is remembered even while the autopilot has the ailerons, so that
    // run_autopilot() can hand back the present position and not the one from before it engaged.
    // The elevator below works the same way.
    case 65695: crew_aileron_ = axis; if (!ap_lateral_) c.aileron = axis; break;
    case 65762: crew_elevator_ = axis; if (!ap_vertical_) c.elevator = axis; break;
    case 65696: c.rudder = axis; break;
    case 65706: c.trim_pct = clampd(value / kTrimUnitsPerPct, -100.0, 100.0); break;
    // The one-sided range leaves the negative half of the axis at 0, spoilers retracted.
    case 65786: c.spoiler = clampd(value / kAxisFull, 0.0, 1.0); break;
    case 65758: c.flap_handle = std::min(c.flap_handle + 1, a::kFlapPositions - 1); break;
    case 65759: c.flap_handle = std::max(c.flap_handle - 1, 0); break;
    case 66079:
        // The gear does not retract with weight on the wheels.
        if (!fm_.outputs().on_ground) c.gear_down = false;
        break;
    case 66080: c.gear_down = true; break;
    // A key event says that the key was pressed but not when it was let go, so it holds the brake
    // for a quarter of a second; repeated keys renew that time.
    case 65588: c.brake_hold_s[0] = c.brake_hold_s[1] = kBrakeKeyHoldS; break;
    case 65720: c.brake_hold_s[0] = kBrakeKeyHoldS; break;
    case 65721: c.brake_hold_s[1] = kBrakeKeyHoldS; break;
    case 66387: c.brake_axis[0] = axis_0_1; break;
    case 66388: c.brake_axis[1] = axis_0_1; break;
    case 65820: throttle_set(0); break;
    case 65821: throttle_set(1); break;
    case 65822: throttle_set(2); break;
    case 65823: throttle_set(3); break;
    case 66420: throttle_axis(0); break;
    case 66423: throttle_axis(1); break;
    case 66426: throttle_axis(2); break;
    case 66429: throttle_axis(3); break;
    case 65966: reverse_step(0); break;
    case 65971: reverse_step(1); break;
    case 65976: reverse_step(2); break;
    case 65981: reverse_step(3); break;
    // A positive event value steers left while the tiller is positive to the right, hence the
    // minus. 1638 units give about -10 degrees, and the result stays within the nose wheel's
    // travel.
    case 66818: c.tiller_deg = clampd(-value / kSteeringUnitsPerDeg, -a::kNoseWheelMaxDeg, a::kNoseWheelMaxDeg); break;
    case 65962: selector(0); break;
    case 66523: selector(1); break;
    case 66568: selector(2); break;
    case 66576: selector(3); break;
    // Zero and negative values are ignored and the altimeter keeps its setting; a setting of 0
    // would leave the altitude without a reference pressure.
    case 66040: if (value > 0) altimeter_setting_hpa_ = value / kKohlsmanUnitsPerHpa; break;
    case 66059: landing_lights_ = true; break;
    case 66060: landing_lights_ = false; break;
    case 66239: beacon_light_ = !beacon_light_; break;
    case 66240: taxi_light_ = !taxi_light_; break;
    case 66379: nav_lights_ = !nav_lights_; break;
    case 66241: battery_master_ = !battery_master_; break;
    case 65750: panel_lights_ = !panel_lights_; break;
    case 65858: pitot_heat_ = !pitot_heat_; break;
    case 65636: radios_.com_step_mhz(0, -1); break;
    case 65637: radios_.com_step_mhz(0, 1); break;
    case 65638: radios_.com_step_fraction(0, -1); break;
    case 65639: radios_.com_step_fraction(0, 1); break;
    case 66436: radios_.com_step_mhz(1, -1); break;
    case 66437: radios_.com_step_mhz(1, 1); break;
    case 66438: radios_.com_step_fraction(1, -1); break;
    case 66440: radios_.com_step_fraction(1, 1); break;
    case 65708: case 65709: {
        int f = 0;
        // The conversion serves as a test of the four digits and its result is not used: the
        // receiver stores the BCD code itself. The two event ids follow one another, so the
        // difference is the receiver's index.
        if (bcd4_to_int(static_cast<uint32_t>(value), f)) radios_.nav[event_id - 65708].frequency_bcd = static_cast<uint32_t>(value);
        break;
    }
    case 65716: case 65717: radios_.nav[event_id - 65716].course_deg = wrap360(value); break;
    // The simulator's own named events (its keyboard assignments); positive rudder yaws left.
    case volmar_host::sim_event_rudder_left: c.rudder = std::min(c.rudder + kRudderKeyStep, 1.0); break;
    case volmar_host::sim_event_rudder_center: c.rudder = 0.0; break;
    // Twenty keys lead from centre to full rudder, and the steps stop at the end of travel.
    case volmar_host::sim_event_rudder_right: c.rudder = std::max(c.rudder - kRudderKeyStep, -1.0); break;
    // Any extension counts as out, so a half-extended spoiler goes in at the next toggle.
    case volmar_host::sim_event_spoilers_toggle: c.spoiler = c.spoiler > 0.0 ? 0.0 : 1.0; break;
    // ADF tuning: the complete frequency as the BCD code 0xTHUtF000.
    case 66479: radios_.adf_set_code(0, static_cast<uint32_t>(value)); break;
    case 66556: radios_.adf_set_code(1, static_cast<uint32_t>(value)); break;
    // Identification audio of the receivers, as the simulator's audio panel: the disable events
    // of VOR 1, VOR 2, DME 1, DME 2 and ADF (65832 .. 65836), then their enable events
    // (65837 .. 65841), and those of the second ADF (66557 disable, 66558 enable).
    case 65832: case 65833: case 65834: case 65835: case 65836:
        // The five events stand in the order of the switches, so the distance from the first is
        // the index. The second ADF has ids elsewhere and is handled on its own.
        ident_audio_[event_id - 65832] = false;
        break;
    case 65837: case 65838: case 65839: case 65840: case 65841:
        ident_audio_[event_id - 65837] = true;
        break;
    case 66557: ident_audio_[kIdentAdf2] = false; break;
    case 66558: ident_audio_[kIdentAdf2] = true; break;
    // COM audio selection: transmit on COM 1 (66463) or COM 2 (66464), receive both (66466).
    case 66463: com_transmit_ = 0; com_receive_all_ = false; break;
    case 66464: com_transmit_ = 1; com_receive_all_ = false; break;
    case 66466: com_receive_all_ = true; break;
    // The intercom's marker-audio button.
    case 66371: marker_audio_ = !marker_audio_; break;
    // The host's own sound: on with a non-zero value, off (muted) with 0; the gauge module
    // mutes it while its own sounds play.
    case 66478: host_sound_on_ = value != 0; break;
    case kViewReturn: view_direction_deg_ = 0.0; break;
    // The autothrottle-off pair: both disarm the simulator's own autothrottle.
    case 66094: case 66097: autothrottle_armed_ = false; break;
    // Automatic landing: the simulator logs them (its own autopilot has no landing mode).
    case kAutolandTouchdown: log_autoland(0); break;
    case kAutolandStop: log_autoland(1); break;
    // The simulator's autopilot panel.
    case volmar_host::sim_event_heading_bug_set: ap_.set_heading_bug(value); break;
    case volmar_host::sim_event_ap_master: ap_.toggle_master(); break;
    case volmar_host::sim_event_autopilot_on: ap_.set_master(true); break;
    case volmar_host::sim_event_autopilot_off: ap_.set_master(false); break;
    case volmar_host::sim_event_ap_hdg_hold: ap_.toggle_heading_hold(); break;
    case volmar_host::sim_event_ap_alt_hold: ap_.toggle_altitude_hold(); break;
    case volmar_host::sim_event_ap_alt_var_set_metric: ap_.set_altitude_target_m(value); break;
    case volmar_host::sim_event_ap_alt_var_set_english: ap_.set_altitude_target_m(value * kMetresPerFoot); break;
    case volmar_host::sim_event_ap_max_bank_inc: ap_.step_max_bank(1); break;
    case volmar_host::sim_event_ap_max_bank_dec: ap_.step_max_bank(-1); break;
    // The one way to a false result; key_event() then counts the event as ignored.
    default: return false;
    }
    return true;
}

// Runs the simulator's own autopilot for one step and gives it the aileron or elevator where it
// asks for them. Rudder, trim and throttles are left to the crew.
void FlightModelWorld::run_autopilot() {
    const Outputs& o = fm_.outputs();
    Controls& c = fm_.controls();
    SimAutopilotInputs in;
    in.heading_mag_deg = wrap360(o.heading * kRadToDeg - magvar_deg_);
    in.bank_deg = o.bank * kRadToDeg;
    in.pitch_deg = o.pitch * kRadToDeg;
    // Euler rates from the body rates: the roll loop needs the bank's rate, the pitch loop the
    // pitch attitude's (in a turn the body pitch rate also carries the turn).
    const Vec3& w = fm_.body().omega;
    // The tangent of pitch grows without limit towards 90 degrees, so this roll rate has a meaning
    // in ordinary attitudes but not near the vertical.
    in.roll_rate_deg_s = (w.x + std::tan(o.pitch) * (w.y * std::sin(o.bank) + w.z * std::cos(o.bank))) * kRadToDeg;
    // In a steady level turn at 30 degrees of bank and 3 degrees a second the body rates are 1.5
    // in pitch and 2.6 in yaw; 1.5 * 0.866 - 2.6 * 0.5 is 0, as the nose stays where it is.
    in.pitch_rate_deg_s = (w.y * std::cos(o.bank) - w.z * std::sin(o.bank)) * kRadToDeg;
    in.altitude_m = fm_.body().alt;
    in.vertical_speed_ms = o.vertical_speed;
    in.on_ground = o.on_ground;
    // The crew's own position and not c.aileron, which may hold the autopilot's last output. The
    // elevator passes on the present command, whoever gave it.
    in.aileron = crew_aileron_;
    in.elevator = c.elevator;
    in.dynamic_pressure_pa = o.air_data.dynamic_pressure_pa;
    in.static_pressure_ratio = o.air.pressure_pa / kIsaSeaLevelPressurePa;
    in.elevator_gearing = fm_.surfaces().elevator_gearing;
    const SimAutopilotOutputs out = ap_.step(in, kStepS);
    // The flags still hold the step before, which is how the moment of letting go is seen. If the
    // autopilot had no hold before either, the control is not touched and keeps what the crew's
    // event set.
    if (out.lateral) c.aileron = out.aileron;
    else if (ap_lateral_) c.aileron = crew_aileron_;   // let go: the crew's position again
    if (out.vertical) c.elevator = out.elevator;
    else if (ap_vertical_) c.elevator = crew_elevator_;
    // Kept for the next step and for the axis events, which leave the control alone while these
    // are set.
    ap_lateral_ = out.lateral;
    ap_vertical_ = out.vertical;
}

// --- Saved state ------------------------------------------------------------------------------
namespace {

// Every quantity of the saved state, by name, for both directions.
template <class F>
void visit_state(FlightModel& fm, F&& f) {
    // Calls f with a name, a reader and a writer for each quantity, so saving and loading cannot
    // drift apart. The names are the keys in the file. load_state() demands every one of them, so
    // a quantity added here makes older files fail; later additions are therefore written outside
    // this list and read with defaults.
    BodyState& b = fm.body();
    Controls& c = fm.controls();
    Surfaces& s = fm.surfaces();
    f("time_s", [&]() { return fm.time_s(); }, [&](double v) { fm.set_time_s(v); });
    auto ref = [&](const char* name, double& x) { f(name, [&x]() { return x; }, [&x](double v) { x = v; }); };
    // Integers travel as doubles like the rest; to_int() keeps a large number in a damaged file
    // from overflowing the cast.
    auto ref_int = [&](const char* name, int& x) { f(name, [&x]() { return static_cast<double>(x); }, [&x](double v) { x = to_int(v); }); };
    // Written as 1 or 0; on reading everything but 0 is true.
    auto ref_bool = [&](const char* name, bool& x) { f(name, [&x]() { return x ? 1.0 : 0.0; }, [&x](double v) { x = v != 0.0; }); };
    ref("lat", b.lat); ref("lon", b.lon); ref("alt", b.alt);
    ref("vn", b.v_ned.x); ref("ve", b.v_ned.y); ref("vd", b.v_ned.z);
    ref("qw", b.q.w); ref("qx", b.q.x); ref("qy", b.q.y); ref("qz", b.q.z);
    ref("p", b.omega.x); ref("q", b.omega.y); ref("r", b.omega.z);
    ref("aileron", c.aileron); ref("elevator", c.elevator); ref("rudder", c.rudder); ref("trim_cmd", c.trim_pct);
    ref("spoiler_cmd", c.spoiler); ref_int("flap_handle", c.flap_handle); ref_bool("gear_down", c.gear_down);
    ref("brake_axis_l", c.brake_axis[0]); ref("brake_axis_r", c.brake_axis[1]); ref_bool("parking_brake", c.parking_brake);
    ref("tiller", c.tiller_deg);
    ref("surf_aileron", s.aileron); ref("surf_elevator", s.elevator); ref("surf_rudder", s.rudder); ref("trim", s.trim_pct);
    ref("spoiler", s.spoiler); ref("flaps", s.flap_deg); ref("gear_0", s.gear[0]); ref("gear_1", s.gear[1]); ref("gear_2", s.gear[2]);
    ref("nose_wheel", s.nose_wheel_deg);
    // The names are written out in full because the visitor passes plain character pointers, and
    // these stay valid for the whole run.
    static const char* const engine_names[a::kEngines][8] = {
        {"e1_throttle", "e1_selector", "e1_running", "e1_n1", "e1_n2", "e1_egt", "e1_line", "e1_reverser"},
        {"e2_throttle", "e2_selector", "e2_running", "e2_n1", "e2_n2", "e2_egt", "e2_line", "e2_reverser"},
        {"e3_throttle", "e3_selector", "e3_running", "e3_n1", "e3_n2", "e3_egt", "e3_line", "e3_reverser"},
        {"e4_throttle", "e4_selector", "e4_running", "e4_n1", "e4_n2", "e4_egt", "e4_line", "e4_reverser"}};
    for (int i = 0; i < a::kEngines; ++i) {
        Engine& e = fm.engines()[static_cast<size_t>(i)];
        const auto& n = engine_names[i];
        ref(n[0], c.throttle[static_cast<size_t>(i)]);
        ref_int(n[1], c.selector[static_cast<size_t>(i)]);
        ref_bool(n[2], e.running);
        ref(n[3], e.n1); ref(n[4], e.n2); ref(n[5], e.egt_k); ref(n[6], e.line_fuel_kg); ref(n[7], e.reverser);
    }
    static const char* const tank_names[a::kTanks] = {"tank_center", "tank_left_main", "tank_right_main", "tank_left_aux",
                                                      "tank_right_aux", "tank_left_tip", "tank_right_tip", "tank_external1",
                                                      "tank_external2"};
    // Tanks go through the model's own functions and not through references, as the model keeps
    // them private. The mass is not brought up to date here; load_state() does that once at the
    // end.
    for (int t = 0; t < a::kTanks; ++t)
        f(tank_names[t], [&fm, t]() { return fm.tank_kg(t); }, [&fm, t](double v) { fm.set_tank_kg(t, v); });
    f("payload_1", [&fm]() { return fm.payload_kg(0); }, [&fm](double v) { fm.set_payload_kg(0, v); });
    f("payload_2", [&fm]() { return fm.payload_kg(1); }, [&fm](double v) { fm.set_payload_kg(1, v); });
    f("isa_offset", [&fm]() { return fm.atmosphere().isa_offset_k; }, [&fm](double v) { fm.atmosphere().isa_offset_k = v; });
    f("sea_level_pressure", [&fm]() { return fm.atmosphere().sea_level_pressure_pa; },
      [&fm](double v) { fm.atmosphere().sea_level_pressure_pa = v; });
}

// Must match the file's first line exactly, blanks at the ends aside.
constexpr const char* kStateHeader = "volmar-world-state 1";

// What a saved quantity can physically be; a value outside is a damaged or foreign file, refused
// before it reaches the flight model (a velocity of 1e200 would turn the world into NaN at once).
// The bounds are wide: every state the world can fly into is inside them.
struct StateRange {
    const char* name;  // the key, or its prefix when it ends in '*'
    double lo, hi;
};
constexpr double kMaxSpeedMs = 3000.0;       // beyond any aircraft in the atmosphere
constexpr double kMaxRateRadS = 100.0;       // a body rate no structure survives
constexpr double kMaxControl = 100.0;        // axes -1..1, trims in percent
constexpr double kMaxAngleDeg = 360.0;
constexpr double kMaxMassKg = 1.0e6;         // fuel of one tank, payload of one station
constexpr double kMaxSpoolPct = 1000.0;      // N1, N2
constexpr double kMaxTemperatureK = 1.0e4;
constexpr double kMaxWord = 4294967295.0;    // codes, seeds, BCD words, filter memories, timers
// The first matching row counts, so a narrow key must stand ahead of a pattern that also covers
// it, and the "*" row must stay last. "elevator" has no star and does not cover
// "elevator_gearing", which falls to that last row.
constexpr StateRange kStateRanges[] = {
    {"time_s", 0.0, 1.0e10}, {"lat", -a::kPi / 2.0, a::kPi / 2.0}, {"lon", -4.0 * a::kPi, 4.0 * a::kPi},
    {"alt", -1.0e4, 1.0e6},  {"vn", -kMaxSpeedMs, kMaxSpeedMs}, {"ve", -kMaxSpeedMs, kMaxSpeedMs},
    {"vd", -kMaxSpeedMs, kMaxSpeedMs}, {"qw", -2.0, 2.0}, {"qx", -2.0, 2.0}, {"qy", -2.0, 2.0}, {"qz", -2.0, 2.0},
    {"p", -kMaxRateRadS, kMaxRateRadS}, {"q", -kMaxRateRadS, kMaxRateRadS}, {"r", -kMaxRateRadS, kMaxRateRadS},
    {"tiller", -kMaxAngleDeg, kMaxAngleDeg}, {"flaps", -kMaxAngleDeg, kMaxAngleDeg},
    {"nose_wheel", -kMaxAngleDeg, kMaxAngleDeg}, {"tank_*", -1.0, kMaxMassKg}, {"payload_*", -1.0, kMaxMassKg},
    {"e*_n1", -1.0, kMaxSpoolPct}, {"e*_n2", -1.0, kMaxSpoolPct}, {"e*_egt", 0.0, kMaxTemperatureK},
    {"e*_line", -1.0, kMaxMassKg}, {"isa_offset", -200.0, 200.0}, {"sea_level_pressure", 1.0e4, 2.0e5},
    {"altimeter_setting", 100.0, 2000.0}, {"wind", -1.0e6, 1.0e6},
    // Control positions: axes -1..1, trims in percent, switches 0 or 1.
    {"aileron", -kMaxControl, kMaxControl}, {"elevator", -kMaxControl, kMaxControl},
    {"rudder", -kMaxControl, kMaxControl}, {"trim*", -kMaxControl, kMaxControl}, {"spoiler*", -kMaxControl, kMaxControl},
    {"flap_handle", -kMaxControl, kMaxControl}, {"gear*", -kMaxControl, kMaxControl},
    {"brake_axis_*", -kMaxControl, kMaxControl}, {"parking_brake", -kMaxControl, kMaxControl},
    {"surf_*", -kMaxControl, kMaxControl}, {"e*_throttle", -kMaxControl, kMaxControl},
    {"e*_running", -kMaxControl, kMaxControl}, {"e*_reverser", -kMaxControl, kMaxControl},
    {"crew_axes", -kMaxControl, kMaxControl}, {"*", -kMaxWord, kMaxWord}};

// Handles one star, standing for any run of characters or none: "trim*" fits both "trim" and
// "trim_cmd", and "e*_n1" fits "e3_n1". Without a star the names must be equal.
bool key_matches(const char* pattern, const std::string& key) {
    const char* star = std::strchr(pattern, '*');
    if (star == nullptr) return key == pattern;
    const size_t head = static_cast<size_t>(star - pattern);
    const size_t tail = std::strlen(star + 1);
    // The length is tested first so that the head and the tail cannot share characters of a short
    // key, and so that the subtraction below cannot wrap.
    return key.size() >= head + tail && key.compare(0, head, pattern, head) == 0 &&
           key.compare(key.size() - tail, tail, star + 1) == 0;
}

// The fallback is the same row as "*", so a key that no row names still gets bounds.
const StateRange& state_range(const std::string& key) {
    for (const StateRange& r : kStateRanges) {
        if (key_matches(r.name, key)) return r;
    }
    return kStateRanges[std::size(kStateRanges) - 1];
}

}  // namespace

// Writes one "name value ..." line per item. load_state() picks the numbers of a line by position,
// so new ones may be added at the end of a line but not in between.
std::string FlightModelWorld::save_state() const {
    std::ostringstream o;
    // Seventeen significant digits are enough for a double to read back as exactly the same
    // number; with fewer, the restored flight would part from the saved one.
    o.precision(17);
    o << kStateHeader << '\n';
    FlightModel& fm = const_cast<FlightModel&>(fm_);   // the visitor only reads here
    visit_state(fm, [&](const char* name, auto get, auto) { o << name << ' ' << get() << '\n'; });
    o << "start_local_time " << start_local_time_s_ << '\n';
    o << "altimeter_setting " << altimeter_setting_hpa_ << '\n';
    o << "units " << units_setting_ << '\n';
    o << "battery " << (battery_master_ ? 1 : 0) << '\n';
    o << "lights " << landing_lights_ << ' ' << beacon_light_ << ' ' << taxi_light_ << ' ' << nav_lights_ << '\n';
    // One line per wind layer, in their order; wind is the one key that load_state() collects
    // instead of overwriting.
    for (const WindLayer& w : fm_.wind()) o << "wind " << w.altitude_m << ' ' << w.from_deg << ' ' << w.speed_ms << '\n';
    // The receiver's number comes first on the line, so the frequency is number 1 and the course
    // number 2 when read back.
    for (int n = 0; n < 2; ++n) o << "nav " << n << ' ' << radios_.nav[n].frequency_bcd << ' ' << radios_.nav[n].course_deg << '\n';
    for (int n = 0; n < 2; ++n) o << "adf " << n << ' ' << radios_.adf[n].frequency_tenths_khz << '\n';
    o << "com " << radios_.com_bcd[0] << ' ' << radios_.com_bcd[1] << '\n';
    // Filter memories and the rest of the switches, so that a restored flight goes on as it was.
    o << "alpha_filter " << fm_.alpha_rate_filtered() << ' ' << fm_.last_alpha() << '\n';
    const Surfaces& s = fm_.surfaces();
    const Controls& c = fm_.controls();
    o << "elevator_gearing " << s.elevator_gearing << '\n';
    o << "brakes " << s.brake[0] << ' ' << s.brake[1] << ' ' << c.brake_hold_s[0] << ' ' << c.brake_hold_s[1] << '\n';
    o << "switches " << panel_lights_ << ' ' << pitot_heat_ << ' ' << ground_power_ << '\n';
    o << "exits " << exits_pct_[0] << ' ' << exits_pct_[1] << ' ' << exits_pct_[2] << ' ' << exits_pct_[3] << ' ' << canopy_pct_ << '\n';
    o << "environment_timer " << env_timer_s_ << '\n';
    auto numbers = [&](const char* name, const double* v, int n) {
        o << name;
        for (int i = 0; i < n; ++i) o << ' ' << v[i];
        o << '\n';
    };
    // The autopilot and the turbulence each fill an array of fixed size, which is stored without
    // its meaning being known here.
    double ap[SimAutopilot::kStateSize];
    ap_.save(ap);
    numbers("sim_autopilot", ap, SimAutopilot::kStateSize);
    double turb[Turbulence::kStateSize];
    turbulence_.save(turb);
    numbers("turbulence", turb, Turbulence::kStateSize);
    o << "crew_axes " << crew_aileron_ << ' ' << crew_elevator_ << ' ' << ap_lateral_ << ' ' << ap_vertical_ << '\n';
    o << "host_states " << view_direction_deg_ << ' ' << host_sound_on_ << ' ' << marker_audio_ << ' ' << com_transmit_ << ' '
      << com_receive_all_ << ' ' << autothrottle_armed_;
    // The identification switches close the line, so they begin at position 6 when read back.
    for (bool b : ident_audio_) o << ' ' << b;
    o << '\n';
    return o.str();
}

// Works in two halves: first the text is parsed and checked into local lists, then the values are
// applied. A refusal in the first half leaves the flight exactly as it was.
bool FlightModelWorld::load_state(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || trim(line) != kStateHeader) {
        error = "not a saved aircraft state";
        return false;
    }
    std::map<std::string, std::vector<double>> values;
    std::vector<WindLayer> wind;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty()) continue;
        const size_t sp = line.find(' ');
        const std::string key = line.substr(0, sp);
        std::vector<double> nums;
        // A key without a value, with a word that is not a finite number, or with nothing after it
        // is refused with its line number. Blank lines are skipped but counted.
        if (sp == std::string::npos || !parse_numbers(line.substr(sp + 1), nums) || nums.empty()) {
            error = "line " + std::to_string(number) + ": bad value";
            return false;
        }
        // The same bounds hold for all numbers of a line, which is why wind has wide ones and its
        // speed a tighter check of its own below.
        const StateRange& range = state_range(key);
        const double lo = range.lo, hi = range.hi;
        for (size_t i = 0; i < nums.size(); ++i) {
            if (nums[i] < lo || nums[i] > hi) {
                std::ostringstream why;
                why << "line " << number << ": " << key << " " << nums[i] << " is outside " << lo << " .. " << hi;
                error = why.str();
                return false;
            }
        }
        if (key == "wind") {
            if (nums.size() != 3) { error = "line " + std::to_string(number) + ": wind needs three numbers"; return false; }
            if (nums[2] < 0.0 || nums[2] > kMaxSpeedMs) {
                error = "line " + std::to_string(number) + ": a wind speed is 0 .. " + std::to_string(static_cast<int>(kMaxSpeedMs)) + " m/s";
                return false;
            }
            wind.push_back({nums[0], nums[1], nums[2]});
        } else if (key == "nav" || key == "adf") {
            // The receiver number is checked before it names anything.
            if (nums[0] != 0.0 && nums[0] != 1.0) {
                error = "line " + std::to_string(number) + ": " + key + " needs receiver 0 or 1";
                return false;
            }
            // The number becomes part of the key, giving "nav0" or "adf1", so the two lines of one
            // kind do not overwrite each other.
            values[key + (nums[0] == 0.0 ? "0" : "1")] = nums;
        } else {
            // A repeated key keeps its last line. A key that nothing below asks for is stored and
            // has no effect.
            values[key] = nums;
        }
    }
    // Check that everything is there before anything changes.
    bool complete = true;
    std::string missing;
    // Runs the visitor with neither reader nor writer used, just to see that each name has a
    // value. When several are absent the last one is reported.
    visit_state(fm_, [&](const char* name, auto, auto) {
        if (!values.count(name)) { complete = false; missing = name; }
    });
    if (!complete) {
        error = "saved state lacks " + missing;
        return false;
    }
    visit_state(fm_, [&](const char* name, auto, auto set) { set(values[name][0]); });
    // The handle's position selects an entry of the flap angles, and the range table lets through
    // values up to 100, so it is brought into the table's range before a step can use it.
    fm_.controls().flap_handle = std::clamp(fm_.controls().flap_handle, 0, a::kFlapPositions - 1);
    // A state written by the world holds a unit attitude already; normalizing it again would move
    // its last digits and the restored flight would part from the saved one. Only a state edited
    // by hand is brought back to unit length.
    const Quat& q = fm_.body().q;
    if (std::fabs(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z - 1.0) > kUnitQuatTolerance) fm_.body().q = normalized(q);
    // Replaces the layers instead of adding to them: a state without wind lines restores calm air.
    fm_.wind() = wind;
    // Returns number i of a line, or def when the line or that number is absent, so a shorter line
    // from an older file still loads.
    auto get = [&](const char* k, size_t i, double def) {
        const auto it = values.find(k);
        return it != values.end() && it->second.size() > i ? it->second[i] : def;
    };
    start_local_time_s_ = get("start_local_time", 0, start_local_time_s_);
    altimeter_setting_hpa_ = get("altimeter_setting", 0, altimeter_setting_hpa_);
    units_setting_ = to_int(get("units", 0, units_setting_));
    // An absent line leaves the clock, altimeter and units as they are, but puts the battery on
    // and the four lights off.
    battery_master_ = get("battery", 0, 1) != 0.0;
    landing_lights_ = get("lights", 0, 0) != 0.0;
    beacon_light_ = get("lights", 1, 0) != 0.0;
    taxi_light_ = get("lights", 2, 0) != 0.0;
    nav_lights_ = get("lights", 3, 0) != 0.0;
    for (int n = 0; n < 2; ++n) {
        const std::string nk = "nav" + std::to_string(n), ak = "adf" + std::to_string(n);
        // Number 0 of the line is the receiver itself, so the values start at 1.
        radios_.nav[n].frequency_bcd = to_u32(get(nk.c_str(), 1, radios_.nav[n].frequency_bcd));
        radios_.nav[n].course_deg = get(nk.c_str(), 2, radios_.nav[n].course_deg);
        radios_.adf[n].frequency_tenths_khz = to_u32(get(ak.c_str(), 1, radios_.adf[n].frequency_tenths_khz));
    }
    radios_.com_bcd[0] = to_u32(get("com", 0, radios_.com_bcd[0]));
    radios_.com_bcd[1] = to_u32(get("com", 1, radios_.com_bcd[1]));
    // Saved by earlier versions without these lines: the filters start afresh.
    fm_.set_alpha_filter(get("alpha_filter", 0, 0.0), get("alpha_filter", 1, 0.0));
    Surfaces& s = fm_.surfaces();
    Controls& c = fm_.controls();
    const double gearing = get("elevator_gearing", 0, fm_.gearing_target());
    s.elevator_gearing = std::isfinite(gearing) ? clampd(gearing, a::kGearingMinRatio, 1.0) : fm_.gearing_target();
    for (int side = 0; side < 2; ++side) {
        // The applied brake and the time left of a brake key follow one another on the line, left
        // before right, so the times are found two places on.
        s.brake[side] = clampd(get("brakes", static_cast<size_t>(side), 0.0), 0.0, 1.0);
        c.brake_hold_s[side] = clampd(get("brakes", static_cast<size_t>(side + 2), 0.0), 0.0, kBrakeKeyHoldS);
    }
    panel_lights_ = get("switches", 0, panel_lights_) != 0.0;
    pitot_heat_ = get("switches", 1, pitot_heat_) != 0.0;
    ground_power_ = get("switches", 2, ground_power_) != 0.0;
    for (int i = 0; i < 4; ++i) exits_pct_[i] = clampd(get("exits", static_cast<size_t>(i), 0.0), 0.0, 100.0);
    canopy_pct_ = clampd(get("exits", 4, 0.0), 0.0, 100.0);
    // Needed after the tanks and payloads were set above. The ground elevation is then looked up
    // for the restored position, and update_outputs() further down works with both.
    fm_.update_mass_properties();
    refresh_environment();
    // With the timer restored, the next look at the ground falls on the same step as in the saved
    // flight.
    env_timer_s_ = clampd(get("environment_timer", 0, 0.0), 0.0, kEnvironmentPeriodS);
    const double drift = get("gyro_drift", 0, 0.0);
    gyro_drift_deg_ = std::isfinite(drift) ? std::remainder(drift, 360.0) : 0.0;
    // Saved by earlier versions without these lines: the simulator's autopilot off, the crew's
    // positions as the surfaces are commanded, the host states at their defaults.
    double ap[SimAutopilot::kStateSize];
    // A new autopilot supplies the default for each number the file lacks, so even a short line
    // gives a complete state to restore.
    SimAutopilot fresh;
    fresh.save(ap);
    for (int i = 0; i < SimAutopilot::kStateSize; ++i) ap[i] = get("sim_autopilot", static_cast<size_t>(i), ap[i]);
    ap_.restore(ap);
    double turb[Turbulence::kStateSize] = {};
    for (int i = 0; i < Turbulence::kStateSize; ++i) turb[i] = get("turbulence", static_cast<size_t>(i), 0.0);
    turbulence_.restore(turb);
    // advance() writes the gust just while there is turbulence, so one left from the flight before
    // would blow on unchanged. With turbulence on, the next step writes a new gust before it
    // integrates.
    if (turbulence_.level() == TurbulenceLevel::kNone) fm_.set_gust_ned({});
    crew_aileron_ = clampd(get("crew_axes", 0, c.aileron), -1.0, 1.0);
    crew_elevator_ = clampd(get("crew_axes", 1, c.elevator), -1.0, 1.0);
    ap_lateral_ = get("crew_axes", 2, 0.0) != 0.0;
    ap_vertical_ = get("crew_axes", 3, 0.0) != 0.0;
    view_direction_deg_ = wrap360(get("host_states", 0, 0.0));
    host_sound_on_ = get("host_states", 1, 1.0) != 0.0;
    marker_audio_ = get("host_states", 2, 1.0) != 0.0;
    com_transmit_ = get("host_states", 3, 0.0) != 0.0 ? 1 : 0;
    com_receive_all_ = get("host_states", 4, 0.0) != 0.0;
    autothrottle_armed_ = get("host_states", 5, 0.0) != 0.0;
    for (size_t i = 0; i < ident_audio_.size(); ++i) ident_audio_[i] = get("host_states", 6 + i, 0.0) != 0.0;
    fm_.update_outputs();
    // The part of a step left from the earlier flight does not belong to this one.
    step_remainder_s_ = 0.0;
    // The restored time may lie before the present one; without this the log would stay silent
    // until the old sampling time came round again.
    next_log_s_ = fm_.time_s();
    return true;
}

// --- Scenarios --------------------------------------------------------------------------------
// A scenario is read in three steps: its lines are parsed into key and value, each key's row
// of the table below checks its value into a ScenarioSettings, and the settings are applied to
// a fresh world that replaces this one whole. A new key is one row and one small reader.
// What a scenario asks for; what it does not name stays unset.
struct ScenarioSettings {
    // An optional without a value tells apply_scenario() to use its default, which a zero could
    // not, since zero is a valid heading or fuel load.
    std::optional<std::string> world_data, aerodrome, runway;
    std::optional<double> distance_from_threshold_m;
    std::optional<std::array<double, 2>> position;  // degrees
    std::optional<double> heading_deg, altitude_m, altitude_ft, ias_kt, ias_kmh, mach;
    std::optional<bool> on_ground, gear_down, engines, parking_brake, battery, ground_power;
    std::optional<double> flaps, spoilers, throttle, fuel_kg, payload_kg;
    std::array<std::optional<double>, a::kPayloadStations> station_kg;
    std::array<std::optional<double>, a::kTanks> tank_kg;
    std::optional<double> local_time_s, qnh_hpa, altimeter_hpa, isa_deviation_c;
    std::vector<WindLayer> wind;  // in the file's order
    std::optional<int> units;
    std::array<std::optional<double>, 2> nav_mhz, nav_course_deg, adf_khz, com_mhz;
    std::optional<TurbulenceLevel> turbulence;
    std::optional<double> turbulence_seed;
    struct IlsRequest {
        std::string aerodrome, runway, ident;
        double mhz = 0.0;
    };
    // Kept as text until the world data are known, because a scenario may name another data set
    // further down.
    std::vector<IlsRequest> ils;  // added to the table, or replacing its ILS on that runway end
};

namespace {

// Reads one key's value into the settings; false with the reason.
using ScenarioReader = std::function<bool(const std::string& value, ScenarioSettings& s, std::string& why)>;

// A row of the key table: the name in the file and the function that checks and stores its value.
struct ScenarioKey {
    std::string name;
    ScenarioReader read;
};

// Takes the text as it stands, empty included; whether such a runway or file exists is found out
// when the settings are applied.
ScenarioReader text_key(std::optional<std::string> ScenarioSettings::*field) {
    return [field](const std::string& v, ScenarioSettings& s, std::string&) {
        s.*field = v;
        return true;
    };
}

// A number within [lo, hi]; `range` says what it is when it is not.
ScenarioReader number_in(std::function<std::optional<double>&(ScenarioSettings&)> field, double lo, double hi, std::string range) {
    // Both ends belong to the range. The field is reached through a function so that elements of
    // an array can be served as well, for which there is no pointer to member.
    return [field, lo, hi, range](const std::string& v, ScenarioSettings& s, std::string& why) {
        double x = 0;
        if (!parse_number(v, x)) {
            why = "is not a number";
            return false;
        }
        if (x < lo || x > hi) {
            why = range;
            return false;
        }
        field(s) = x;
        return true;
    };
}

// Wraps a pointer to a plain member. Without bounds of its own a key takes any finite number, and
// limits such as those on airspeed are left to apply_scenario().
ScenarioReader number_key(std::optional<double> ScenarioSettings::*field, double lo = -1e300, double hi = 1e300, std::string range = "out of range") {
    return number_in([field](ScenarioSettings& s) -> std::optional<double>& { return s.*field; }, lo, hi, std::move(range));
}

ScenarioReader flag_key(std::optional<bool> ScenarioSettings::*field) {
    return [field](const std::string& v, ScenarioSettings& s, std::string& why) {
        bool b = false;
        if (!parse_bool(v, b)) {
            why = "must be on or off";
            return false;
        }
        // Stored after the word has been understood, so a bad value leaves the field unset.
        s.*field = b;
        return true;
    };
}

bool read_position(const std::string& v, ScenarioSettings& s, std::string& why) {
    std::vector<double> p;
    // The latitude stops at 89 degrees, short of the poles, where a heading loses its meaning and
    // longitude changes without limit.
    if (!parse_numbers(v, p) || p.size() != 2 || std::fabs(p[0]) > 89.0 || std::fabs(p[1]) > 180.0) {
        why = "must be latitude and longitude in degrees";
        return false;
    }
    s.position = std::array<double, 2>{p[0], p[1]};
    return true;
}

// wind = FROM KT (at the ground), wind_layer = ALT_M FROM KT.
ScenarioReader wind_key(bool layer) {
    return [layer](const std::string& v, ScenarioSettings& s, std::string& why) {
        std::vector<double> w;
        if (!parse_numbers(v, w) || w.size() != (layer ? 3u : 2u)) {
            why = layer ? "is altitude (m), direction and speed (kt)" : "is direction (from, true degrees) and speed in knots";
            return false;
        }
        // Knots become metres per second here: 20 kt is 10.3 m/s. The plain wind is a layer at
        // altitude 0, and several lines add up to a profile.
        s.wind.push_back(layer ? WindLayer{w[0], w[1], w[2] / kKnotsPerMs} : WindLayer{0.0, w[0], w[1] / kKnotsPerMs});
        return true;
    };
}

bool read_units(const std::string& v, ScenarioSettings& s, std::string& why) {
    const std::string u = upper(v);
    if (u == "METRES" || u == "METERS" || u == "2") s.units = 2;
    else if (u == "FEET" || u == "0") s.units = 0;
    else {
        why = "is metres or feet";
        return false;
    }
    return true;
}

// Two or three fields of one or two digits each, nothing else.
bool read_local_time(const std::string& text, ScenarioSettings& s, std::string& why) {
    std::vector<int> f;
    size_t from = 0;
    bool ok = true;
    // Cuts the text at each colon. A colon at the end leaves an empty part, which is refused, and
    // the limit of two digits lets stoi() run without a chance of overflow.
    while (ok) {
        const size_t colon = text.find(':', from);
        const std::string part = text.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        ok = !part.empty() && part.size() <= 2 && std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (ok) f.push_back(std::stoi(part));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    // The validity test comes first, so the fields are looked at just when they exist. A fourth
    // field is refused by the count.
    if (!ok || f.size() < 2 || f.size() > 3 || f[0] > 23 || f[1] > 59 || (f.size() == 3 && f[2] > 59)) {
        why = "is HH:MM[:SS]";
        return false;
    }
    // Seconds since midnight: 7:05:30 gives 25200 + 300 + 30 = 25530.
    s.local_time_s = f[0] * 3600.0 + f[1] * 60.0 + (f.size() == 3 ? f[2] : 0);
    return true;
}

bool read_turbulence(const std::string& v, ScenarioSettings& s, std::string& why) {
    const std::string u = upper(v);
    if (u == "OFF" || u == "NONE" || u == "0") s.turbulence = TurbulenceLevel::kNone;
    else if (u == "LIGHT") s.turbulence = TurbulenceLevel::kLight;
    else if (u == "MODERATE") s.turbulence = TurbulenceLevel::kModerate;
    else {
        why = "is off, light or moderate";
        return false;
    }
    return true;
}

// ils = AERODROME RUNWAY MHZ [IDENT]; the runway and the frequency are checked when applied.
bool read_ils(const std::string& v, ScenarioSettings& s, std::string& why) {
    std::istringstream in(v);
    ScenarioSettings::IlsRequest r;
    std::string mhz, extra;
    // The identifier may be left out, but a fifth word is an error. An absent one stays empty and
    // goes on to make_ils() like that.
    if (!(in >> r.aerodrome >> r.runway >> mhz) || !parse_number(mhz, r.mhz) || ((in >> r.ident) && (in >> extra))) {
        why = "is AERODROME RUNWAY MHZ [IDENT]";
        return false;
    }
    s.ils.push_back(r);
    return true;
}

// Every key a scenario may set.
const std::vector<ScenarioKey>& scenario_keys() {
    // Made once, then shared by all scenario files. Each row brings its own range check, and a key
    // without a row is refused by read_scenario().
    static const std::vector<ScenarioKey> keys = [] {
        using S = ScenarioSettings;
        std::vector<ScenarioKey> k = {
            {"world_data", text_key(&S::world_data)},
            {"aerodrome", text_key(&S::aerodrome)},
            {"runway", text_key(&S::runway)},
            {"distance_from_threshold_m", number_key(&S::distance_from_threshold_m)},
            {"position", read_position},
            {"heading", number_key(&S::heading_deg)},
            {"altitude_m", number_key(&S::altitude_m)},
            {"altitude_ft", number_key(&S::altitude_ft)},
            {"ias_kt", number_key(&S::ias_kt)},
            {"ias_kmh", number_key(&S::ias_kmh)},
            {"mach", number_key(&S::mach, 0.1 + 1e-12, 0.95 - 1e-12, "out of range (0.1 .. 0.95)")},
            {"on_ground", flag_key(&S::on_ground)},
            {"flaps", number_key(&S::flaps, 0.0, a::kFlapPositions - 1e-9, "is a handle position 0 .. 3")},
            {"gear", flag_key(&S::gear_down)},
            {"spoilers", number_key(&S::spoilers)},
            {"throttle", number_key(&S::throttle)},
            {"fuel_kg", number_key(&S::fuel_kg)},
            {"payload_kg", number_key(&S::payload_kg, 0.0, 2.0 * a::kMaxStationPayloadKg, "out of range")},
            {"local_time", read_local_time},
            {"qnh_hpa", number_key(&S::qnh_hpa, 870.0, 1085.0, "out of range (870 .. 1085)")},
            {"altimeter_hpa", number_key(&S::altimeter_hpa)},
            {"isa_deviation_c", number_key(&S::isa_deviation_c)},
            {"wind", wind_key(false)},
            {"wind_layer", wind_key(true)},
            {"units", read_units},
            {"engines", flag_key(&S::engines)},
            {"battery", flag_key(&S::battery)},
            {"parking_brake", flag_key(&S::parking_brake)},
            {"ground_power", flag_key(&S::ground_power)},
            {"turbulence", read_turbulence},
            {"turbulence_seed", number_key(&S::turbulence_seed, 0.0, 4294967295.0, "is a whole number 0 .. 4294967295")},
            {"ils", read_ils},
        };
        for (int st = 0; st < a::kPayloadStations; ++st) {
            // Gives payload_station1_kg and so on. The loop's number is captured by value, because
            // the readers are called long after the loop has ended.
            k.push_back({"payload_station" + std::to_string(st + 1) + "_kg",
                         number_in([st](S& s) -> std::optional<double>& { return s.station_kg[static_cast<size_t>(st)]; }, 0.0,
                                   a::kMaxStationPayloadKg, "out of range (a payload station holds 0 .. " + kg_text(a::kMaxStationPayloadKg) + ")")});
        }
        for (int t = 0; t < a::kTanks; ++t) {
            if (a::kTankData[t].capacity_l <= 0.0) continue;  // the main tanks are not fitted
            k.push_back({"tank_" + tank_key(t) + "_kg",
                         number_in([t](S& s) -> std::optional<double>& { return s.tank_kg[static_cast<size_t>(t)]; }, 0.0,
                                   a::kTankData[t].capacity_l * a::kFuelKgPerLitre + 0.5, "out of range")});
        }
        for (int n = 0; n < 2; ++n) {
            // The keys count receivers from 1, the arrays from 0.
            const std::string i = std::to_string(n + 1);
            const auto slot = static_cast<size_t>(n);
            k.push_back({"nav" + i, number_in([slot](S& s) -> std::optional<double>& { return s.nav_mhz[slot]; }, 108.0, 117.95 + 1e-9,
                                              "is a NAV frequency in MHz (108 .. 117.95)")});
            k.push_back({"nav" + i + "_course", number_in([slot](S& s) -> std::optional<double>& { return s.nav_course_deg[slot]; }, -1e300, 1e300, "")});
            k.push_back({"adf" + i, number_in([slot](S& s) -> std::optional<double>& { return s.adf_khz[slot]; }, 100.0, 1799.5, "is an ADF frequency in kHz")});
            k.push_back({"com" + i, number_in([slot](S& s) -> std::optional<double>& { return s.com_mhz[slot]; }, 118.0, 136.995,
                                              "is a COM frequency in MHz")});
        }
        return k;
    }();
    return keys;
}

// Parse and check: the file's lines into settings, every key by its row. False with the reason.
bool read_scenario(const std::string& path, ScenarioSettings& s, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open scenario " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A hash starts a comment anywhere on the line, so no value can contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // The first equals sign divides the line; a value may hold further ones. A key given twice
        // keeps the later value, except that wind and ils lines collect.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        const auto& keys = scenario_keys();
        const auto row = std::find_if(keys.begin(), keys.end(), [&](const ScenarioKey& k) { return k.name == key; });
        if (row == keys.end()) {
            error = where + "unknown key " + key;
            return false;
        }
        std::string why;
        if (!row->read(value, s, why)) {
            error = where + key + " " + why;
            return false;
        }
    }
    if (in.bad()) {   // a folder, or a read error: not an empty scenario
        error = "cannot read scenario " + path;
        return false;
    }
    // Hands the layers on from the lowest up, whatever the file's order. The stable sort keeps
    // layers at equal altitude as they stood in the file.
    std::stable_sort(s.wind.begin(), s.wind.end(), [](const WindLayer& x, const WindLayer& y) { return x.altitude_m < y.altitude_m; });
    return true;
}

}  // namespace

bool FlightModelWorld::load_scenario(const std::string& path, std::string& error) {
    ScenarioSettings s;
    if (!read_scenario(path, s, error)) return false;
    // Everything is applied to a fresh world first, so a bad file changes nothing.
    FlightModelOptions quiet = options_;
    // Without a path the second world opens no log, so building it, or giving it up again, does
    // not disturb the log this world is writing. The full options come back below.
    quiet.track_log_path.clear();
    FlightModelWorld next(quiet);
    const size_t slash = path.find_last_of('/');
    // World data named with a relative path are looked for beside the scenario. For "a/b.txt" the
    // folder is "a", for "b.txt" it is the current one.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string why;
    if (!next.apply_scenario(s, *this, folder, why)) {
        error = path + ": " + why;
        return false;
    }
    // The new world replaces this one whole; only the host's side (its clock and pacing, the
    // options and the log) and the cockpit's switch positions carry over.
    next.options_ = options_;
    next.paused_ = paused_;
    next.sim_rate_ = sim_rate_;
    next.frame_clock_s_ = frame_clock_s_;
    next.env_timer_s_ = env_timer_s_;
    next.landing_lights_ = landing_lights_;
    next.beacon_light_ = beacon_light_;
    next.taxi_light_ = taxi_light_;
    next.nav_lights_ = nav_lights_;
    next.panel_lights_ = panel_lights_;
    next.pitot_heat_ = pitot_heat_;
    std::copy(std::begin(exits_pct_), std::end(exits_pct_), std::begin(next.exits_pct_));
    next.canopy_pct_ = canopy_pct_;
    next.step_remainder_s_ = 0.0;
    // The new flight starts at time 0, so its first frame is sampled at once and does not wait for
    // the old flight's time.
    next.next_log_s_ = 0.0;
    next.messages_ = std::move(messages_);
    // The run's account of events and the host's own states (view, sound, audio panel) too.
    next.ignored_ = ignored_;
    next.ignored_count_ = ignored_count_;
    next.ignored_overflow_ = ignored_overflow_;
    next.autoland_log_ = autoland_log_;
    next.view_direction_deg_ = view_direction_deg_;
    next.host_sound_on_ = host_sound_on_;
    next.ident_audio_ = ident_audio_;
    next.marker_audio_ = marker_audio_;
    next.com_transmit_ = com_transmit_;
    next.com_receive_all_ = com_receive_all_;
    next.log_ = std::move(log_);
    next.plot_path_ = plot_path_;
    *this = std::move(next);
    // Opened again after the replacement, as the log that was moved across belongs to the flight
    // just ended.
    if (!options_.track_log_path.empty()) log_.open(options_.track_log_path);
    return true;
}

// Apply: the settings onto this fresh world; `from` is the world it replaces (its world data and
// position where the scenario names none). False with the reason.
bool FlightModelWorld::apply_scenario(const ScenarioSettings& s, const FlightModelWorld& from, const std::string& folder, std::string& why) {
    auto fail = [&](const std::string& what) {
        why = what;
        return false;
    };
    if (s.world_data) {
        std::string file = *s.world_data;
        if (file.empty() || file[0] != '/') file = folder + "/" + file;
        // why is filled by the loader itself, so there is nothing to add here.
        if (!load_world_data(file, why)) return false;
    } else {
        // The old world's table of landing systems is taken over with its data, including those an
        // earlier scenario added.
        world_ = from.world_;
        ils_ = from.ils_;
    }
    for (const ScenarioSettings::IlsRequest& r : s.ils) {
        Ils ils;
        if (!world_->make_ils(r.aerodrome, r.runway, r.mhz, r.ident, ils, why)) return fail("ils: " + why);
        // The same runway end at the same aerodrome is replaced, so there are not two transmitters
        // for one approach.
        const auto same = std::find_if(ils_.begin(), ils_.end(), [&](const Ils& x) { return x.aerodrome == ils.aerodrome && x.end == ils.end; });
        if (same != ils_.end()) *same = ils;
        else ils_.push_back(ils);
    }
    if (s.turbulence || s.turbulence_seed) {
        // Either key switches turbulence on: a seed alone gives light turbulence, a level alone
        // uses the default seed. A seed of 2.6 is rounded to 3.
        turbulence_.configure(s.turbulence.value_or(TurbulenceLevel::kLight),
                              static_cast<uint64_t>(std::llround(s.turbulence_seed.value_or(kDefaultTurbulenceSeed))));
    }
    FlightModel& fm = fm_;
    double lat = fm.body().lat * kRadToDeg, lon = fm.body().lon * kRadToDeg, heading = fm.outputs().heading * kRadToDeg;
    double ground_elev = fm.ground_elevation();
    if (s.aerodrome || s.runway) {
        const std::string ad_name = s.aerodrome.value_or(""), rw_name = s.runway.value_or("");
        // With just one of the two names the other goes to the lookup as an empty string, and
        // whether that finds a runway is up to the world data.
        const Runway* r = world_->runway(ad_name, rw_name);
        if (!r) return fail("no runway " + rw_name + " at " + ad_name + " in the world data");
        const double along = s.distance_from_threshold_m.value_or(kThresholdToMainGearM);
        const double course = r->course_true_deg / kRadToDeg, d = along / kEarthRadiusM, la = r->lat_deg / kRadToDeg;
        // The point on the great circle at distance d along the runway's course. The default 60 m
        // is an angle of 9.4e-6 rad, about 0.00054 degrees. A negative distance goes the other
        // way, to the approach side of the threshold.
        const double lat2 = std::asin(std::sin(la) * std::cos(d) + std::cos(la) * std::sin(d) * std::cos(course));
        const double lon2 = r->lon_deg / kRadToDeg +
                            std::atan2(std::sin(course) * std::sin(d) * std::cos(la), std::cos(d) - std::sin(la) * std::sin(lat2));
        lat = lat2 * kRadToDeg;
        lon = lon2 * kRadToDeg;
        heading = r->course_true_deg;
        // The world is flat at each aerodrome's elevation; the runway lies in that plane.
        const Aerodrome* ad = world_->aerodrome(r->aerodrome);
        ground_elev = ad ? ad->elevation_m : r->elevation_m;
    }
    // Comes after the runway and overrides its place, but the runway's course stays as the heading
    // unless the scenario names one.
    if (s.position) {
        lat = (*s.position)[0];
        lon = (*s.position)[1];
        ground_elev = world_->ground_elevation_m(lat, lon);
    }
    heading = s.heading_deg.value_or(heading);
    const bool in_flight_altitude = s.altitude_m || s.altitude_ft;
    // A scenario with no altitude starts on the ground. "on_ground = on" wins over a given
    // altitude, which is then not used.
    const bool on_ground = s.on_ground.value_or(!in_flight_altitude);
    // Feet win over metres when both are given. Off the ground without an altitude gives the
    // ground's own elevation, which the height check further down refuses.
    const double alt_m = s.altitude_ft ? *s.altitude_ft / kFeetPerMetre : s.altitude_m.value_or(ground_elev);

    // Weather.
    const double qnh = s.qnh_hpa.value_or(kDefaultKohlsmanHpa);
    fm.atmosphere().sea_level_pressure_pa = qnh * 100.0;
    fm.atmosphere().isa_offset_k = s.isa_deviation_c.value_or(0.0);
    // Follows the actual sea-level pressure unless set apart, so by default the altimeter reads
    // correctly.
    altimeter_setting_hpa_ = s.altimeter_hpa.value_or(qnh);
    fm.wind() = s.wind;

    // Weights: within what a station holds, then within the aircraft's structural limits.
    distribute_fuel(fm, s.fuel_kg.value_or(fm.fuel_total_kg()));
    for (int t = 0; t < a::kTanks; ++t) {
        if (s.tank_kg[static_cast<size_t>(t)]) fm.set_tank_kg(t, *s.tank_kg[static_cast<size_t>(t)]);
    }
    const double payload = s.payload_kg.value_or(0.0);
    for (int st = 0; st < a::kPayloadStations; ++st) {
        // A station's own key replaces its share without changing the other's: with two stations,
        // payload_kg 20000 and payload_station1_kg 4000 load 4000 and 10000.
        const double kg = s.station_kg[static_cast<size_t>(st)].value_or(payload / a::kPayloadStations);
        if (kg > a::kMaxStationPayloadKg) return fail("payload out of range: a station holds at most " + kg_text(a::kMaxStationPayloadKg));
        fm.set_payload_kg(st, kg);
    }
    fm.update_mass_properties();
    // Judged after all loads are in and the mass is renewed; a fault here refuses the whole
    // scenario, where a load changed in flight just raises a message.
    if (const std::string over = structural_limit_text(fm); !over.empty()) return fail(over);

    // Configuration and systems.
    const bool gear_down = s.gear_down.value_or(on_ground);
    if (on_ground && !gear_down) return fail("gear must be down on the ground");
    Controls& c = fm.controls();
    Surfaces& sf = fm.surfaces();
    c.flap_handle = static_cast<int>(s.flaps.value_or(0.0));
    // The flaps, like the spoilers and gear next to them, are put where their controls say, so the
    // flight does not begin with surfaces still travelling.
    sf.flap_deg = a::kFlapAnglesDeg[c.flap_handle];
    c.spoiler = sf.spoiler = clampd(s.spoilers.value_or(0.0), 0.0, 1.0);
    c.gear_down = gear_down;
    sf.gear.fill(gear_down ? 1.0 : 0.0);
    // Set by default on the ground, so that the aircraft stays where it was put.
    c.parking_brake = s.parking_brake.value_or(on_ground);
    for (int i = 0; i < a::kEngines; ++i) {
        fm.engines()[static_cast<size_t>(i)].running = s.engines.value_or(true);
        c.throttle[static_cast<size_t>(i)] = clampd(s.throttle.value_or(0.0), 0.0, 1.0);
    }
    battery_master_ = s.battery.value_or(battery_master_);
    ground_power_ = s.ground_power.value_or(ground_power_);
    units_setting_ = s.units.value_or(units_setting_);
    start_local_time_s_ = s.local_time_s.value_or(start_local_time_s_);
    // Radios: NAV in MHz, ADF in kHz, COM in MHz.
    for (size_t n = 0; n < 2; ++n) {
        // The code leaves out the leading 1 of the frequency: 110.30 MHz gives 11030 - 10000 =
        // 1030, stored as 0x1030. Rounding first keeps 110.30 from becoming 1029 through a binary
        // fraction.
        if (s.nav_mhz[n]) radios_.nav[n].frequency_bcd = int_to_bcd4(static_cast<int>(std::lround(*s.nav_mhz[n] * 100.0)) - 10000);
        if (s.nav_course_deg[n]) radios_.nav[n].course_deg = wrap360(*s.nav_course_deg[n]);
        // Tenths of a kilohertz: 525.5 kHz is stored as 5255.
        if (s.adf_khz[n]) radios_.adf[n].frequency_tenths_khz = static_cast<uint32_t>(std::lround(*s.adf_khz[n] * 10.0));
        if (s.com_mhz[n]) radios_.com_bcd[n] = int_to_bcd4(static_cast<int>(std::lround(*s.com_mhz[n] * 100.0)) - 10000);
    }

    // Place the aircraft.
    fm.body().lat = lat / kRadToDeg;
    fm.body().lon = lon / kRadToDeg;
    fm.body().q = quat_from_euler(wrap360(heading) / kRadToDeg, 0.0, 0.0);
    fm.set_time_s(0.0);
    // The ground under the new position is needed by place_on_ground() and by the height check of
    // a start in flight.
    refresh_environment();
    if (on_ground) {
        fm.place_on_ground();
        fm.settle_engines();
    } else {
        fm.body().alt = alt_m;
        if (alt_m < fm.ground_elevation() + kMinFlightStartHeightM) return fail("a start in flight needs at least 30 m above the ground");
        // Uses the scenario's pressure and temperature deviation, which is why the weather had to
        // be set before the speed is worked out.
        const AirState air = fm.atmosphere().at(alt_m);
        double tas = 0.0;
        if (s.mach) {
            tas = *s.mach * air.speed_of_sound;
        } else if (s.ias_kt || s.ias_kmh) {
            // Mach wins over an indicated speed, and knots win over kilometres per hour. The
            // limits of 40 and 220 m/s are 144 and 792 km/h.
            const double ias_ms = s.ias_kt ? *s.ias_kt / kKnotsPerMs : *s.ias_kmh / kKmhPerMs;
            if (ias_ms < kMinStartIasMs || ias_ms > kMaxStartIasMs) return fail("indicated airspeed out of range");
            tas = tas_from_cas(air, ias_ms);
        } else {
            return fail("a start in flight needs ias_kt, ias_kmh or mach");
        }
        // The position, altitude and attitude were written straight into the body, so the derived
        // values have to catch up before the trim is solved.
        fm.update_outputs();
        // Fails where the aircraft cannot hold level flight at this weight, altitude and speed;
        // the caller then drops this world and keeps flying the old one.
        if (!fm.trim_level_flight(tas, why)) return false;
    }
    fm.update_outputs();
    // Done a second time because the first call still saw the heading from before the placement,
    // and the radios' relative bearings depend on it.
    refresh_environment();
    return true;
}

std::unique_ptr<volmar_host::World> make_flight_model_world(const FlightModelOptions& options) {
    return std::make_unique<FlightModelWorld>(options);
}

}  // namespace volmar_world
