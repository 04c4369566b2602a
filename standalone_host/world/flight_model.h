// The aircraft's physics: a six-degree-of-freedom rigid body over a spherical, non-rotating
// Earth, with linear aerodynamics and stability derivatives, four turbofans with spool dynamics,
// three gear legs with brakes and nose-wheel steering, fuel tanks and payload stations that
// give the mass, centre of gravity and inertia. It integrates at a fixed step (fourth-order
// Runge-Kutta for the rigid body; the slower subsystems, actuators, spools and fuel, once per
// step) and knows nothing of tokens or key events: the world turns those into the controls here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "aircraft_data.h"
#include "atmosphere.h"
#include "vector_math.h"

namespace volmar_world {

inline constexpr double kEarthRadiusM = 40007000.0 / (2.0 * aircraft::kPi);  // meridian of 40 007 km
inline constexpr double kStepS = 1.0 / 108.0;   // six steps per frame at the host's 18 frames per second

// Fuel selector codes of the host: off, all tanks, and single tanks.
enum FuelSelector : int {
    kSelectorOff = 0, kSelectorAll = 1, kSelectorLeftMain = 2, kSelectorRightMain = 3, kSelectorLeftAux = 4,
    kSelectorRightAux = 5, kSelectorCenter = 6, kSelectorRightTip = 11, kSelectorLeftTip = 12,
    kSelectorExternal1 = 16, kSelectorExternal2 = 17,
};

// Positions the crew (or the autopilot) sets, in the host's scales and signs: aileron positive
// rolls left, elevator negative pitches up, rudder positive yaws the nose left (all -1..1).
struct Controls {
    double aileron = 0.0;
    double elevator = 0.0;
    double rudder = 0.0;
    double trim_pct = 0.0;           // stabilizer trim command, positive nose up, -100..100
    double spoiler = 0.0;            // 0..1
    int flap_handle = 0;             // 0 .. kFlapPositions - 1
    bool gear_down = true;
    double brake_axis[2] = {0.0, 0.0};     // left, right, 0..1
    double brake_hold_s[2] = {0.0, 0.0};   // time left of a brake key held
    bool parking_brake = false;
    double tiller_deg = 0.0;         // nose-wheel angle commanded by the handle, positive right
    std::array<double, aircraft::kEngines> throttle{};   // -0.25 (full reverse) .. 1
    std::array<int, aircraft::kEngines> selector{kSelectorLeftTip, kSelectorLeftAux, kSelectorRightAux, kSelectorRightTip};
};

// Where the surfaces and mechanisms actually are (they follow the controls at their rates).
struct Surfaces {
    double aileron = 0.0, elevator = 0.0, rudder = 0.0;   // host signs, -1..1
    double trim_pct = 0.0;
    double spoiler = 0.0;
    double flap_deg = 0.0;
    std::array<double, 3> gear{1.0, 1.0, 1.0};          // 0 up .. 1 down and locked
    double nose_wheel_deg = 0.0;                          // positive right
    double brake[2] = {0.0, 0.0};                         // applied brake, left and right, 0..1
    double elevator_gearing = 1.0;                        // the ratio changer's position (see below)
};

struct Engine {
    bool running = true;
    double n1 = aircraft::kN1Idle;
    double n2 = 0.0;
    double thrust_n = 0.0;
    double fuel_flow_kg_h = 0.0;
    double egt_k = kIsaSeaLevelTemperatureK;
    double line_fuel_kg = aircraft::kLineFuelKg;
    double reverser = 0.0;           // 0 stowed .. 1 deployed
};

struct WindLayer {
    double altitude_m = 0.0;
    double from_deg = 0.0;           // direction the wind blows from, true
    double speed_ms = 0.0;
};

// The rigid body's integrated state.
struct BodyState {
    double lat = 0.0, lon = 0.0, alt = 0.0;   // rad, rad, m above mean sea level (of the CG)
    Vec3 v_ned;                               // ground velocity, m/s
    Quat q;                                   // body -> NED
    Vec3 omega;                               // body rates p, q, r, rad/s
};

// Quantities derived at the end of a step, for the world's tokens and variables.
struct Outputs {
    AirState air;
    AirData air_data;
    double alpha = 0.0, beta = 0.0, alpha_dot = 0.0;
    double heading = 0.0, pitch = 0.0, bank = 0.0;          // rad, aerospace signs
    Vec3 v_body;                                            // ground velocity in body axes
    Vec3 specific_force;                                    // body, m/s^2 (accelerometers)
    double height_agl = 0.0;                                // reference point above the ground
    bool on_ground = false;
    std::array<double, 3> gear_load_n{};
    double ground_speed = 0.0, track = 0.0, vertical_speed = 0.0;
    double heading_rate = 0.0;                              // rad/s, clockwise
};

// The elevator's automatic gearing: the fraction of the elevator's full travel that full
// control travel (the crew's column or the autopilot's servo, both act ahead of it) gives in
// this air at this dynamic pressure (1 at low speed; see aircraft_data.h). It is the ratio the
// changer runs to in the air; on the ground it is held at 1.
double elevator_gearing(const AirState& air, double qbar_pa);

class FlightModel {
public:
    FlightModel();

    // Advances by one fixed step of kStepS (the caller accumulates host time).
    // One integration step. A step whose result is not finite is refused: the state stays that of
    // the step before, fault() says what happened, and every later step does nothing.
    void step();
    const std::string& fault() const { return fault_; }
    double time_s() const { return time_s_; }
    void set_time_s(double t) { time_s_ = t; }

    BodyState& body() { return body_; }
    const BodyState& body() const { return body_; }
    Controls& controls() { return controls_; }
    const Controls& controls() const { return controls_; }
    Surfaces& surfaces() { return surfaces_; }
    const Surfaces& surfaces() const { return surfaces_; }
    std::array<Engine, aircraft::kEngines>& engines() { return engines_; }
    const std::array<Engine, aircraft::kEngines>& engines() const { return engines_; }
    AtmosphereModel& atmosphere() { return atmosphere_; }
    const AtmosphereModel& atmosphere() const { return atmosphere_; }
    std::vector<WindLayer>& wind() { return wind_; }
    const std::vector<WindLayer>& wind() const { return wind_; }
    const Outputs& outputs() const { return out_; }

    // Terrain under the aircraft (flat at this elevation), set by the world.
    void set_ground_elevation(double m) { ground_elevation_m_ = m; }
    double ground_elevation() const { return ground_elevation_m_; }

    // Fuel in kilograms per host tank, payload in kilograms per station.
    double tank_kg(int tank) const { return tank_kg_[static_cast<size_t>(tank)]; }
    void set_tank_kg(int tank, double kg);
    double tank_capacity_kg(int tank) const;
    double fuel_total_kg() const;
    double payload_kg(int station) const { return payload_kg_[static_cast<size_t>(station)]; }
    void set_payload_kg(int station, double kg);
    double empty_mass_kg() const { return aircraft::kEmptyMassKg; }
    double mass_kg() const { return mass_; }
    Vec3 cg() const { return cg_; }
    double cg_percent_mac() const;
    Vec3 inertia_diagonal() const { return {ixx_, iyy_, izz_}; }

    // The wind at an altitude: the layers' plus the gust of the turbulence (set every step).
    Vec3 wind_ned(double altitude_m) const;
    void set_gust_ned(Vec3 g) { gust_ned_ = g; }
    Vec3 gust_ned() const { return gust_ned_; }

    // Level flight at the current position, altitude and heading with the given true airspeed:
    // solves angle of attack, stabilizer trim and throttle with the elevator, ailerons and
    // rudder at zero, sets the engines to the steady state of that throttle. False (state
    // unchanged) when no trim exists inside the trim and throttle ranges.
    bool trim_level_flight(double tas_ms, std::string& error);
    // Sets the aircraft at rest on its gear at the current position and heading.
    void place_on_ground();
    // Engines' steady state at their current levers (for starting states).
    void settle_engines();
    void set_engine_running(int engine, bool running);

    void update_mass_properties();
    void update_outputs();

    // The angle-of-attack rate filter's memory (for saved states).
    double alpha_rate_filtered() const { return alpha_dot_; }
    double last_alpha() const { return last_alpha_; }
    // The elevator ratio changer's aim in this state: 1 on the ground, in the air the air data's.
    double gearing_target() const;
    void set_alpha_filter(double alpha_rate, double last_alpha) {
        alpha_dot_ = alpha_rate;
        last_alpha_ = last_alpha;
    }

private:
    void step_unchecked();
    struct Derivative {
        double dlat, dlon, dalt;
        Vec3 dv, domega;
        Quat dq;
    };
    struct Loads {
        Vec3 force;      // body, without gravity
        Vec3 moment;     // body, about the CG
        std::array<double, 3> gear_load{};
        bool any_contact = false;
    };

    Loads loads(const BodyState& s) const;
    Derivative derivative(const BodyState& s, Loads* loads_out = nullptr) const;
    void aero_loads(const BodyState& s, const Mat3& c_bn, Loads& l) const;
    void engine_loads(Loads& l) const;
    void contact_loads(const BodyState& s, const Mat3& c_nb, Loads& l) const;
    void move_surfaces(double dt);
    void run_engines(double dt);
    int feed_tank(int engine) const;

    BodyState body_;
    Controls controls_;
    Surfaces surfaces_;
    std::array<Engine, aircraft::kEngines> engines_;
    AtmosphereModel atmosphere_;
    std::vector<WindLayer> wind_;
    Vec3 gust_ned_;
    Outputs out_;
    double time_s_ = 0.0;
    std::string fault_;
    double ground_elevation_m_ = 0.0;
    std::array<double, aircraft::kTanks> tank_kg_{};
    std::array<double, aircraft::kPayloadStations> payload_kg_{};
    double mass_ = aircraft::kEmptyMassKg;
    Vec3 cg_{aircraft::kEmptyCgX, 0.0, aircraft::kEmptyCgZ};
    double ixx_ = 0.0, iyy_ = 0.0, izz_ = 0.0, ixz_ = 0.0;
    double alpha_dot_ = 0.0;     // filtered, from step to step
    double last_alpha_ = 0.0;
    double last_heading_ = 0.0;
};

}  // namespace volmar_world
