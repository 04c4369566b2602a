#include "flight_model.h"

#include <algorithm>
#include <cmath>

namespace volmar_world {
namespace a = aircraft;
namespace {

constexpr double kNewtonsPerPoundForce = 4.4482216152605;
constexpr double kMinAeroSpeedMs = 5.0;        // below it rate derivatives use this speed
constexpr double kReverseLeverRange = 0.25;    // lever travel behind idle
constexpr double kReverserDeployS = 2.0;
constexpr double kEgtTauS = 2.5;
constexpr double kGearLockedFraction = 0.999;
constexpr double kBottomingFactor = 10.0;      // strut bottoming stiffness, times the strut's
constexpr double kCorneringMinSpeedMs = 2.0;   // slip is measured against at least this speed
constexpr double kAlphaDotFilter = 0.2;        // per step
constexpr double kNegativeStallRad = -12.0 * a::kDegToRad;
constexpr double kPolarLatitudeLimit = 1.5533;  // 89 degrees: longitude rate kept finite
// Lift slope of the wing without its induced downwash, from the aircraft's own:
// a0 = a / (1 - a / (pi A e)).
constexpr double kSectionLiftSlope = a::kCLalpha / (1.0 - a::kCLalpha * a::kInducedFactor);

double clampd(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

double approach(double value, double target, double max_step) {
    if (value < target) return std::min(value + max_step, target);
    return std::max(value - max_step, target);
}

// Linear interpolation in the flap table by flap angle.
double flap_table(const double (&values)[a::kFlapPositions], double flap_deg) {
    if (flap_deg <= a::kFlapTableDeg[0]) return values[0];
    for (int i = 1; i < a::kFlapPositions; ++i) {
        if (flap_deg <= a::kFlapTableDeg[i]) {
            const double f = (flap_deg - a::kFlapTableDeg[i - 1]) / (a::kFlapTableDeg[i] - a::kFlapTableDeg[i - 1]);
            return values[i - 1] + f * (values[i] - values[i - 1]);
        }
    }
    return values[a::kFlapPositions - 1];
}

double gravity(double alt) {
    const double r = kEarthRadiusM / (kEarthRadiusM + alt);
    return kStandardGravity * r * r;
}

// Rotation rate of the local north-east-down frame over the sphere (transport rate), NED axes.
Vec3 transport_rate(const BodyState& s) {
    const double r = kEarthRadiusM + s.alt;
    const double lat = clampd(s.lat, -kPolarLatitudeLimit, kPolarLatitudeLimit);
    return {s.v_ned.y / r, -s.v_ned.x / r, -s.v_ned.y * std::tan(lat) / r};
}

BodyState add(const BodyState& s, const auto& d, double h) {
    BodyState r = s;
    r.lat += d.dlat * h;
    r.lon += d.dlon * h;
    r.alt += d.dalt * h;
    r.v_ned += d.dv * h;
    r.omega += d.domega * h;
    r.q = {s.q.w + d.dq.w * h, s.q.x + d.dq.x * h, s.q.y + d.dq.y * h, s.q.z + d.dq.z * h};
    return r;
}

// Thrust of one engine at full forward throttle in this air (the lapse at constant throttle).
double thrust_available(const AirState& air, double mach) {
    const double sigma = air.density / kIsaSeaLevelDensity;
    const double lapse = std::pow(sigma, a::kLapseDensityExponent) * (1.0 + a::kLapseMach1 * mach + a::kLapseMach2 * mach * mach);
    return a::kStaticThrustN * std::max(lapse, 0.0);
}

double thrust_fraction_of_n1(double n1) {
    if (n1 <= a::kN1Base) return 0.0;
    return std::pow((n1 - a::kN1Base) / (100.0 - a::kN1Base), a::kThrustN1Exponent);
}

double n1_for_thrust_fraction(double f) {
    return a::kN1Base + (100.0 - a::kN1Base) * std::pow(clampd(f, 0.0, 1.0), 1.0 / a::kThrustN1Exponent);
}

double idle_fraction() { return thrust_fraction_of_n1(a::kN1Idle); }

// N1 the engine's governor aims at for a lever position (forward or reverse).
double n1_command(double lever) {
    const double f_idle = idle_fraction();
    const double demand = lever >= 0.0 ? lever : std::min(-lever / kReverseLeverRange, 1.0) * 0.85;
    return n1_for_thrust_fraction(f_idle + (1.0 - f_idle) * demand);
}

}  // namespace

double elevator_gearing(const AirState& air, double qbar_pa) {
    const double pressure_ratio = std::max(air.pressure_pa / kIsaSeaLevelPressurePa, 0.0);
    const double full_travel_q = a::kGearingFullTravelQPa * std::pow(pressure_ratio, a::kGearingPressureExponent);
    if (!(qbar_pa > full_travel_q)) return 1.0;
    return std::max(full_travel_q / qbar_pa, a::kGearingMinRatio);
}

double FlightModel::gearing_target() const {
    return out_.on_ground ? 1.0 : elevator_gearing(out_.air, out_.air_data.dynamic_pressure_pa);
}

FlightModel::FlightModel() {
    body_.q = quat_from_euler(0.0, 0.0, 0.0);
    for (Engine& e : engines_) e.n2 = 57.0 + 0.43 * e.n1;
    update_mass_properties();
    update_outputs();
}

void FlightModel::set_tank_kg(int tank, double kg) {
    if (tank < 0 || tank >= a::kTanks) return;
    tank_kg_[static_cast<size_t>(tank)] = clampd(kg, 0.0, tank_capacity_kg(tank));
}

double FlightModel::tank_capacity_kg(int tank) const {
    if (tank < 0 || tank >= a::kTanks) return 0.0;
    return a::kTankData[tank].capacity_l * a::kFuelKgPerLitre;
}

double FlightModel::fuel_total_kg() const {
    double sum = 0.0;
    for (double kg : tank_kg_) sum += kg;
    return sum;
}

void FlightModel::set_payload_kg(int station, double kg) {
    if (station < 0 || station >= a::kPayloadStations) return;
    payload_kg_[static_cast<size_t>(station)] = clampd(kg, 0.0, a::kMaxStationPayloadKg);
}

double FlightModel::cg_percent_mac() const {
    // Percent of the mean aerodynamic chord aft of its leading edge.
    return (a::kMacLeadingEdgeX - cg_.x) / a::kChordM * 100.0;
}

void FlightModel::update_mass_properties() {
    // Point masses of fuel and payload on top of the empty aircraft, about the reference point,
    // then moved to the centre of gravity with the parallel-axis theorem.
    double m = a::kEmptyMassKg;
    double mx = a::kEmptyMassKg * a::kEmptyCgX, my = 0.0, mz = a::kEmptyMassKg * a::kEmptyCgZ;
    double ixx = a::kEmptyMassKg * (a::kEmptyRadiusX * a::kEmptyRadiusX);
    double iyy = a::kEmptyMassKg * (a::kEmptyRadiusY * a::kEmptyRadiusY + a::kEmptyCgX * a::kEmptyCgX);
    double izz = a::kEmptyMassKg * (a::kEmptyRadiusZ * a::kEmptyRadiusZ + a::kEmptyCgX * a::kEmptyCgX);
    for (int t = 0; t < a::kTanks; ++t) {
        const double k = tank_kg_[static_cast<size_t>(t)];
        const double x = a::kTankData[t].x, y = a::kTankData[t].y;
        m += k;
        mx += k * x;
        my += k * y;
        ixx += k * y * y;
        iyy += k * x * x;
        izz += k * (x * x + y * y);
    }
    for (int st = 0; st < a::kPayloadStations; ++st) {
        const double k = payload_kg_[static_cast<size_t>(st)];
        const double x = a::kPayloadX[st];
        m += k;
        mx += k * x;
        iyy += k * x * x;
        izz += k * x * x;
        ixx += k * 1.0;   // cabin width: a radius of about 1 m
    }
    mass_ = m;
    cg_ = {mx / m, my / m, mz / m};
    ixx_ = ixx - m * (cg_.y * cg_.y + cg_.z * cg_.z);
    iyy_ = iyy - m * (cg_.x * cg_.x + cg_.z * cg_.z);
    izz_ = izz - m * (cg_.x * cg_.x + cg_.y * cg_.y);
    ixz_ = a::kEmptyIxzKgM2;
}

Vec3 FlightModel::wind_ned(double altitude_m) const {
    if (wind_.empty()) return gust_ned_;
    // Layers by altitude, interpolated in components between them, constant beyond.
    auto vec = [](const WindLayer& w) {
        const double from = w.from_deg * a::kDegToRad;
        return Vec3{-w.speed_ms * std::cos(from), -w.speed_ms * std::sin(from), 0.0};
    };
    if (altitude_m <= wind_.front().altitude_m) return vec(wind_.front()) + gust_ned_;
    for (size_t i = 1; i < wind_.size(); ++i) {
        if (altitude_m <= wind_[i].altitude_m) {
            const double span = wind_[i].altitude_m - wind_[i - 1].altitude_m;
            const double f = span > 0.0 ? (altitude_m - wind_[i - 1].altitude_m) / span : 1.0;
            return vec(wind_[i - 1]) * (1.0 - f) + vec(wind_[i]) * f + gust_ned_;
        }
    }
    return vec(wind_.back()) + gust_ned_;
}

void FlightModel::aero_loads(const BodyState& s, const Mat3& c_nb, Loads& l) const {
    const AirState air = atmosphere_.at(s.alt);
    const Vec3 v_air = c_nb.transpose_times(s.v_ned - wind_ned(s.alt));
    const double v = norm(v_air);
    if (v < 0.1) return;
    const double alpha = std::atan2(v_air.z, v_air.x);
    const double beta = std::asin(clampd(v_air.y / v, -1.0, 1.0));
    const double vr = std::max(v, kMinAeroSpeedMs);
    const double qbar = 0.5 * air.density * v * v;
    const double mach = v / air.speed_of_sound;

    // Surfaces in the aerodynamic sign conventions: elevator and stabilizer trailing edge down
    // positive, aileron positive for a right roll, rudder trailing edge left positive.
    const double de = surfaces_.elevator * a::kElevatorMaxRad * surfaces_.elevator_gearing;
    const double da = -surfaces_.aileron * a::kAileronMaxRad;
    const double dr = surfaces_.rudder * a::kRudderMaxRad;
    const double ih = -surfaces_.trim_pct / 100.0 * a::kStabilizerRangeRad;
    const double flap = surfaces_.flap_deg;
    const double sp = surfaces_.spoiler;
    double gear = 0.0;
    for (double g : surfaces_.gear) gear += g / 3.0;

    const double c2v = a::kChordM / (2.0 * vr);
    const double b2v = a::kSpanM / (2.0 * vr);
    const double p_hat = s.omega.x * b2v, q_hat = s.omega.y * c2v, r_hat = s.omega.z * b2v;
    const double ad_hat = alpha_dot_ * c2v;

    // Lift: linear to the stall, then falling off; the stall comes earlier with flaps out.
    const double flap_frac = flap / a::kFlapMaxDeg;
    const double alpha_stall = a::kAlphaStallCleanRad + (a::kAlphaStallFlapsRad - a::kAlphaStallCleanRad) * flap_frac;
    double cl_alpha_part = a::kCLalpha * alpha;
    if (alpha > alpha_stall) {
        cl_alpha_part = std::max(a::kCLalpha * alpha_stall + a::kPostStallSlope * (alpha - alpha_stall), 0.6 * a::kCLalpha * alpha_stall);
    } else if (alpha < kNegativeStallRad) {
        cl_alpha_part = std::min(a::kCLalpha * kNegativeStallRad - a::kPostStallSlope * (alpha - kNegativeStallRad), 0.6 * a::kCLalpha * kNegativeStallRad);
    }
    // Ground effect: the ground takes away part of the wing's induced downwash (the factor of
    // McCormick's eq. 4.57 below); the induced drag falls by it, and the lift of a given angle
    // of attack rises as the lift slope a = a0 / (1 + a0 / (pi A e)) does with the downwash
    // term scaled by it (the cushion of the last few metres: about +7 % at 5 m wing height,
    // +19 % on the ground).
    const double wing_height = s.alt - ground_elevation_m_ - (a::kGear[1].z - a::kWingHeightOnGroundM);
    double ground_factor = 1.0;
    if (wing_height < a::kSpanM) {
        const double r = 16.0 * std::max(wing_height, 0.5) / a::kSpanM;
        ground_factor = r * r / (1.0 + r * r);
    }
    const double ground_lift = (1.0 + kSectionLiftSlope * a::kInducedFactor) / (1.0 + ground_factor * kSectionLiftSlope * a::kInducedFactor);
    const double cl = ground_lift * (a::kCL0 + cl_alpha_part + a::kCLalphaDot * ad_hat + a::kCLq * q_hat + a::kCLde * de + a::kCLih * ih +
                                     flap_table(a::kFlapDeltaCL, flap) + a::kSpoilerDeltaCL * sp);

    // Drag polar with ground effect on the induced part and the compressibility rise.
    const double excess_mach = std::max(mach - a::kMachCritical, 0.0);
    const double cd = a::kCD0 + a::kInducedFactor * ground_factor * cl * cl + flap_table(a::kFlapDeltaCD, flap) +
                      a::kGearDeltaCD * gear + a::kSpoilerDeltaCD * sp + a::kWaveDragFactor * std::pow(excess_mach, 4.0) +
                      0.5 * beta * beta;
    const double cy = a::kCYbeta * beta + a::kCYdr * dr;

    const double cm = a::kCm0 + a::kCmAlpha * alpha + a::kCmAlphaDot * ad_hat + a::kCmq * q_hat + a::kCmde * de + a::kCmih * ih +
                      flap_table(a::kFlapDeltaCm, flap) + a::kSpoilerDeltaCm * sp;
    // The lateral derivatives are those of the stability axes (x along the relative wind in the
    // plane of symmetry): the rates go into those axes, the moments come back into the body's.
    // At the angles of attack of an approach this keeps the roll damping out of the yaw.
    const double ca_s = std::cos(alpha), sa_s = std::sin(alpha);
    const double p_stab = p_hat * ca_s + r_hat * sa_s, r_stab = -p_hat * sa_s + r_hat * ca_s;
    const double cl_stab = a::kClbeta * beta + a::kClp * p_stab + a::kClr * r_stab + a::kClda * da + a::kCldr * dr;
    const double cn_stab = a::kCnbeta * beta + a::kCnp * p_stab + a::kCnr * r_stab + a::kCnda * da + a::kCndr * dr;
    const double cl_roll = cl_stab * ca_s - cn_stab * sa_s;
    const double cn = cl_stab * sa_s + cn_stab * ca_s;

    // Wind-axis forces (drag, side force, lift) into body axes.
    const double qs = qbar * a::kWingAreaM2;
    const double drag = qs * cd, side = qs * cy, lift = qs * cl;
    const double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
    const Vec3 f{-drag * ca * cb - side * ca * sb + lift * sa, -drag * sb + side * cb, -drag * sa * cb - side * sa * sb - lift * ca};
    const Vec3 m_ref{qs * a::kSpanM * cl_roll, qs * a::kChordM * cm, qs * a::kSpanM * cn};
    l.force += f;
    // The coefficients are about the reference point; the moment about the CG adds r x F.
    l.moment += m_ref + cross(Vec3{} - cg_, f);
}

void FlightModel::engine_loads(Loads& l) const {
    for (int i = 0; i < a::kEngines; ++i) {
        const Vec3 f{engines_[static_cast<size_t>(i)].thrust_n, 0.0, 0.0};
        const Vec3 r = Vec3{a::kEngineX, a::kEngineY[i], a::kEngineZ} - cg_;
        l.force += f;
        l.moment += cross(r, f);
    }
}

void FlightModel::contact_loads(const BodyState& s, const Mat3& c_nb, Loads& l) const {
    auto contact = [&](const a::GearLeg& leg, bool gear_leg, int index) {
        const Vec3 r = Vec3{leg.x, leg.y, leg.z} - cg_;
        const Vec3 r_ned = c_nb * r;
        const double point_alt = s.alt - r_ned.z;
        const double depth = ground_elevation_m_ - point_alt;
        if (depth <= 0.0) return;
        const Vec3 v_point = s.v_ned + c_nb * cross(s.omega, r);
        double normal = leg.stiffness * depth + leg.damping * v_point.z;
        if (depth > leg.travel) normal += kBottomingFactor * leg.stiffness * (depth - leg.travel);
        normal = std::max(normal, 0.0);
        if (normal <= 0.0) return;

        // Rolling direction on the ground: the body's x axis, turned by the nose-wheel angle.
        double steer = 0.0;
        if (leg.steerable) steer = surfaces_.nose_wheel_deg * a::kDegToRad;
        const Vec3 wheel_dir = c_nb * Vec3{std::cos(steer), std::sin(steer), 0.0};
        double fn = wheel_dir.x, fe = wheel_dir.y;
        const double len = std::hypot(fn, fe);
        if (len < 1e-6) return;
        fn /= len;
        fe /= len;
        const Vec3 roll_dir{fn, fe, 0.0}, lat_dir{-fe, fn, 0.0};
        const double v_roll = dot(v_point, roll_dir), v_lat = dot(v_point, lat_dir);

        double mu_roll = gear_leg ? a::kRollingFriction : a::kStructureFriction;
        if (gear_leg && leg.braked) {
            const int side = leg.y < 0.0 ? 0 : 1;
            mu_roll += a::kBrakeFriction * surfaces_.brake[side];
        }
        const double mu_lat = gear_leg ? a::kTyreFrictionMax : a::kStructureFriction;
        double f_roll = -normal * mu_roll * clampd(v_roll / a::kFrictionSpeedMs, -1.0, 1.0);
        double f_lat = gear_leg ? -normal * clampd(a::kCorneringPerRad * v_lat / std::max(std::fabs(v_roll), kCorneringMinSpeedMs), -mu_lat, mu_lat)
                                : -normal * mu_lat * clampd(v_lat / a::kFrictionSpeedMs, -1.0, 1.0);
        const double total = std::hypot(f_roll, f_lat), limit = a::kTyreFrictionMax * normal;
        if (gear_leg && total > limit) {
            f_roll *= limit / total;
            f_lat *= limit / total;
        }
        const Vec3 f_ned = roll_dir * f_roll + lat_dir * f_lat + Vec3{0.0, 0.0, -normal};
        const Vec3 f_body = c_nb.transpose_times(f_ned);
        const Vec3 arm = r + c_nb.transpose_times(Vec3{0.0, 0.0, -depth});
        l.force += f_body;
        l.moment += cross(arm, f_body);
        l.any_contact = true;
        if (index >= 0) l.gear_load[static_cast<size_t>(index)] = normal;
    };
    for (int i = 0; i < 3; ++i) {
        if (surfaces_.gear[static_cast<size_t>(i)] >= kGearLockedFraction) contact(a::kGear[i], true, i);
    }
    for (const a::GearLeg& p : a::kStructure) contact(p, false, -1);
}

FlightModel::Loads FlightModel::loads(const BodyState& s) const {
    const Mat3 c_nb = body_to_ned(s.q);
    Loads l;
    aero_loads(s, c_nb, l);
    engine_loads(l);
    contact_loads(s, c_nb, l);
    return l;
}

FlightModel::Derivative FlightModel::derivative(const BodyState& s, Loads* loads_out) const {
    const Mat3 c_nb = body_to_ned(s.q);
    const Loads l = loads(s);
    if (loads_out) *loads_out = l;
    Derivative d{};
    const double r = kEarthRadiusM + s.alt;
    const double lat = clampd(s.lat, -kPolarLatitudeLimit, kPolarLatitudeLimit);
    d.dlat = s.v_ned.x / r;
    d.dlon = s.v_ned.y / (r * std::cos(lat));
    d.dalt = -s.v_ned.z;

    // Translational: specific force plus gravity, in the NED frame that turns with the
    // aircraft's motion over the sphere.
    const Vec3 w_en = transport_rate(s);
    d.dv = c_nb * (l.force * (1.0 / mass_)) + Vec3{0.0, 0.0, gravity(s.alt)} - cross(w_en, s.v_ned);

    // Rotational: Euler's equations with the product of inertia Ixz.
    const Vec3 w = s.omega;
    const Vec3 iw{ixx_ * w.x - ixz_ * w.z, iyy_ * w.y, izz_ * w.z - ixz_ * w.x};
    const Vec3 rhs = l.moment - cross(w, iw);
    const double det = ixx_ * izz_ - ixz_ * ixz_;
    d.domega = {(izz_ * rhs.x + ixz_ * rhs.z) / det, rhs.y / iyy_, (ixz_ * rhs.x + ixx_ * rhs.z) / det};

    // Attitude relative to the local frame: body rate less the frame's own rotation.
    const Vec3 w_nb = w - c_nb.transpose_times(w_en);
    const Quat& q = s.q;
    d.dq = {0.5 * (-q.x * w_nb.x - q.y * w_nb.y - q.z * w_nb.z), 0.5 * (q.w * w_nb.x + q.y * w_nb.z - q.z * w_nb.y),
            0.5 * (q.w * w_nb.y - q.x * w_nb.z + q.z * w_nb.x), 0.5 * (q.w * w_nb.z + q.x * w_nb.y - q.y * w_nb.x)};
    return d;
}

void FlightModel::move_surfaces(double dt) {
    const double surface_step = a::kSurfaceRateRadS * dt;
    surfaces_.aileron = approach(surfaces_.aileron, clampd(controls_.aileron, -1.0, 1.0), surface_step / a::kAileronMaxRad);
    surfaces_.elevator = approach(surfaces_.elevator, clampd(controls_.elevator, -1.0, 1.0), surface_step / a::kElevatorMaxRad);
    surfaces_.rudder = approach(surfaces_.rudder, clampd(controls_.rudder, -1.0, 1.0), surface_step / a::kRudderMaxRad);
    surfaces_.trim_pct = approach(surfaces_.trim_pct, clampd(controls_.trim_pct, -100.0, 100.0), a::kTrimRatePctS * dt);
    surfaces_.spoiler = approach(surfaces_.spoiler, clampd(controls_.spoiler, 0.0, 1.0), a::kSpoilerRatePerS * dt);
    const int handle = std::clamp(controls_.flap_handle, 0, a::kFlapPositions - 1);
    surfaces_.flap_deg = approach(surfaces_.flap_deg, a::kFlapAnglesDeg[handle], a::kFlapRateDegS * dt);
    const double gear_target = controls_.gear_down ? 1.0 : 0.0;
    for (double& g : surfaces_.gear) g = approach(g, gear_target, dt / a::kGearTransitS);
    surfaces_.elevator_gearing = approach(surfaces_.elevator_gearing, gearing_target(), a::kGearingRatePerS * dt);
    // Nose wheel: the handle, plus the pedals' small authority (positive rudder yaws left).
    const double steer = clampd(controls_.tiller_deg - controls_.rudder * a::kRudderSteeringDeg, -a::kNoseWheelMaxDeg, a::kNoseWheelMaxDeg);
    surfaces_.nose_wheel_deg = approach(surfaces_.nose_wheel_deg, steer, 20.0 * dt);
    for (int side = 0; side < 2; ++side) {
        controls_.brake_hold_s[side] = std::max(controls_.brake_hold_s[side] - dt, 0.0);
        double b = clampd(controls_.brake_axis[side], 0.0, 1.0);
        if (controls_.brake_hold_s[side] > 0.0 || controls_.parking_brake) b = 1.0;
        surfaces_.brake[side] = approach(surfaces_.brake[side], b, 4.0 * dt);
    }
}

int FlightModel::feed_tank(int engine) const {
    switch (controls_.selector[static_cast<size_t>(engine)]) {
    case kSelectorLeftMain: return a::kLeftMain;
    case kSelectorRightMain: return a::kRightMain;
    case kSelectorLeftAux: return a::kLeftAux;
    case kSelectorRightAux: return a::kRightAux;
    case kSelectorCenter: return a::kCenter;
    case kSelectorRightTip: return a::kRightTip;
    case kSelectorLeftTip: return a::kLeftTip;
    case kSelectorExternal1: return a::kExternal1;
    case kSelectorExternal2: return a::kExternal2;
    case kSelectorAll: {
        // All tanks: the fullest one that has fuel.
        int best = -1;
        double most = 0.0;
        for (int t = 0; t < a::kTanks; ++t) {
            if (tank_kg_[static_cast<size_t>(t)] > most) {
                most = tank_kg_[static_cast<size_t>(t)];
                best = t;
            }
        }
        return best;
    }
    default: return -1;
    }
}

void FlightModel::run_engines(double dt) {
    const AirState& air = out_.air;
    const double mach = out_.air_data.mach;
    const double theta = air.temperature_k / kIsaSeaLevelTemperatureK;
    const double delta = air.pressure_pa / kIsaSeaLevelPressurePa;
    const double available = thrust_available(air, mach);
    const double tsfc = a::kTsfcStaticPerH * (1.0 + a::kTsfcMachFactor * mach) * std::sqrt(theta);
    const bool airborne = !out_.on_ground;
    for (int i = 0; i < a::kEngines; ++i) {
        Engine& e = engines_[static_cast<size_t>(i)];
        const double lever = clampd(controls_.throttle[static_cast<size_t>(i)], -kReverseLeverRange, 1.0);
        const bool reverse_selected = lever < 0.0;
        e.reverser = approach(e.reverser, reverse_selected ? 1.0 : 0.0, dt / kReverserDeployS);
        double target;
        if (e.running) {
            // Reverse power is given only once the reverser is out.
            target = reverse_selected && e.reverser < 1.0 ? a::kN1Idle : n1_command(lever);
        } else {
            target = airborne ? a::kWindmillN1 * std::min(out_.air_data.tas_ms / 120.0, 1.0) : 0.0;
        }
        double tau = a::kSpoolDownTauS;
        if (!e.running) {
            tau = a::kRunDownTauS;
        } else if (target > e.n1) {
            // Slow out of idle, quick near the top.
            const double f = clampd((e.n1 - a::kN1Idle) / (90.0 - a::kN1Idle), 0.0, 1.0);
            tau = a::kSpoolIdleTauS + (a::kSpoolUpTauS - a::kSpoolIdleTauS) * f;
        }
        e.n1 += (target - e.n1) * std::min(dt / tau, 1.0);
        const double n2_target = e.running ? 57.0 + 0.43 * e.n1 : 1.4 * e.n1;
        e.n2 += (n2_target - e.n2) * std::min(dt / 0.8, 1.0);

        const double frac = e.running ? thrust_fraction_of_n1(e.n1) : 0.0;
        const double forward = available * frac;
        e.thrust_n = forward * (1.0 - e.reverser) - forward * a::kReverseThrustFraction * e.reverser;

        const double thrust_lbf = std::fabs(forward) / kNewtonsPerPoundForce;
        e.fuel_flow_kg_h = e.running ? tsfc * thrust_lbf * a::kKgPerPound + a::kIdleFuelKgH * delta : 0.0;
        const double egt_target = air.temperature_k + (e.running ? a::kEgtIdleRiseK + (a::kEgtFullRiseK - a::kEgtIdleRiseK) * frac : 0.0);
        e.egt_k += (egt_target - e.egt_k) * std::min(dt / kEgtTauS, 1.0);

        // Fuel: from the selected tank through the line; an empty line stops the engine.
        if (e.running) {
            const double burn = e.fuel_flow_kg_h * dt / 3600.0;
            const int tank = feed_tank(i);
            double& line = e.line_fuel_kg;
            if (tank >= 0 && tank_kg_[static_cast<size_t>(tank)] > 0.0) {
                const double need = burn + (a::kLineFuelKg - line);
                const double taken = std::min(need, tank_kg_[static_cast<size_t>(tank)]);
                tank_kg_[static_cast<size_t>(tank)] -= taken;
                line = std::min(line + taken - burn, a::kLineFuelKg);
            } else {
                line -= burn;
            }
            if (line <= 0.0) {
                line = 0.0;
                e.running = false;
            }
        }
    }
}

namespace {

bool finite_state(const BodyState& b, const std::array<Engine, aircraft::kEngines>& engines) {
    const double values[] = {b.lat, b.lon, b.alt, b.v_ned.x, b.v_ned.y, b.v_ned.z, b.q.w, b.q.x, b.q.y, b.q.z,
                             b.omega.x, b.omega.y, b.omega.z};
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    for (const Engine& e : engines) {
        if (!std::isfinite(e.n1) || !std::isfinite(e.n2) || !std::isfinite(e.egt_k) || !std::isfinite(e.line_fuel_kg)) return false;
    }
    return true;
}

}  // namespace

void FlightModel::step() {
    if (!fault_.empty()) return;
    const BodyState body_before = body_;
    const std::array<Engine, aircraft::kEngines> engines_before = engines_;
    const double time_before_s = time_s_;
    step_unchecked();
    if (!finite_state(body_, engines_)) {
        body_ = body_before;
        engines_ = engines_before;
        time_s_ = time_before_s;
        fault_ = "the flight model's integration step at " + std::to_string(time_s_) +
                 " s gave a state that is not a number; the aircraft is held at the step before";
        update_outputs();
    }
}

void FlightModel::step_unchecked() {
    const double h = kStepS;
    move_surfaces(h);
    run_engines(h);
    update_mass_properties();

    Loads l1;
    const Derivative k1 = derivative(body_, &l1);
    const Derivative k2 = derivative(add(body_, k1, h / 2));
    const Derivative k3 = derivative(add(body_, k2, h / 2));
    const Derivative k4 = derivative(add(body_, k3, h));
    auto combine = [](double a1, double a2, double a3, double a4) { return (a1 + 2 * a2 + 2 * a3 + a4) / 6.0; };
    body_.lat += h * combine(k1.dlat, k2.dlat, k3.dlat, k4.dlat);
    body_.lon += h * combine(k1.dlon, k2.dlon, k3.dlon, k4.dlon);
    body_.alt += h * combine(k1.dalt, k2.dalt, k3.dalt, k4.dalt);
    body_.v_ned += (k1.dv + 2.0 * k2.dv + 2.0 * k3.dv + k4.dv) * (h / 6.0);
    body_.omega += (k1.domega + 2.0 * k2.domega + 2.0 * k3.domega + k4.domega) * (h / 6.0);
    body_.q = normalized({body_.q.w + h * combine(k1.dq.w, k2.dq.w, k3.dq.w, k4.dq.w),
                          body_.q.x + h * combine(k1.dq.x, k2.dq.x, k3.dq.x, k4.dq.x),
                          body_.q.y + h * combine(k1.dq.y, k2.dq.y, k3.dq.y, k4.dq.y),
                          body_.q.z + h * combine(k1.dq.z, k2.dq.z, k3.dq.z, k4.dq.z)});
    if (body_.lon > aircraft::kPi) body_.lon -= 2.0 * aircraft::kPi;
    if (body_.lon < -aircraft::kPi) body_.lon += 2.0 * aircraft::kPi;
    body_.lat = clampd(body_.lat, -kPolarLatitudeLimit, kPolarLatitudeLimit);
    time_s_ += h;

    // Rate of the angle of attack for the alpha-dot derivatives, from step to step.
    const Mat3 c_nb = body_to_ned(body_.q);
    const Vec3 v_air = c_nb.transpose_times(body_.v_ned - wind_ned(body_.alt));
    const double alpha = norm(v_air) > 1.0 ? std::atan2(v_air.z, v_air.x) : 0.0;
    alpha_dot_ += (clampd((alpha - last_alpha_) / h, -1.0, 1.0) - alpha_dot_) * kAlphaDotFilter;
    last_alpha_ = alpha;
    update_outputs();
}

void FlightModel::update_outputs() {
    const Mat3 c_nb = body_to_ned(body_.q);
    const Loads l = loads(body_);
    Outputs& o = out_;
    o.air = atmosphere_.at(body_.alt);
    const Vec3 v_air = c_nb.transpose_times(body_.v_ned - wind_ned(body_.alt));
    const double v = norm(v_air);
    o.air_data = air_data(o.air, v);
    o.alpha = v > 1.0 ? std::atan2(v_air.z, v_air.x) : 0.0;
    o.beta = v > 1.0 ? std::asin(clampd(v_air.y / v, -1.0, 1.0)) : 0.0;
    o.alpha_dot = alpha_dot_;
    euler_from_dcm(c_nb, o.heading, o.pitch, o.bank);
    if (o.heading < 0.0) o.heading += 2.0 * aircraft::kPi;
    o.v_body = c_nb.transpose_times(body_.v_ned);
    o.specific_force = l.force * (1.0 / mass_);
    o.height_agl = body_.alt - ground_elevation_m_ + (c_nb * (Vec3{} - cg_)).z * -1.0;
    o.on_ground = l.gear_load[0] + l.gear_load[1] + l.gear_load[2] > 0.0 || l.any_contact;
    o.gear_load_n = l.gear_load;
    o.ground_speed = std::hypot(body_.v_ned.x, body_.v_ned.y);
    o.track = std::atan2(body_.v_ned.y, body_.v_ned.x);
    if (o.track < 0.0) o.track += 2.0 * aircraft::kPi;
    o.vertical_speed = -body_.v_ned.z;
    // Heading rate from the body rates (Euler-angle kinematics).
    const double cth = std::cos(o.pitch);
    o.heading_rate = std::fabs(cth) > 1e-3 ? (body_.omega.y * std::sin(o.bank) + body_.omega.z * std::cos(o.bank)) / cth : 0.0;
    last_heading_ = o.heading;
}

void FlightModel::settle_engines() {
    const AirState air = out_.air;
    const double mach = out_.air_data.mach;
    for (int i = 0; i < a::kEngines; ++i) {
        Engine& e = engines_[static_cast<size_t>(i)];
        const double lever = clampd(controls_.throttle[static_cast<size_t>(i)], 0.0, 1.0);
        e.reverser = 0.0;
        e.line_fuel_kg = a::kLineFuelKg;
        if (!e.running) {
            e.n1 = e.n2 = e.thrust_n = e.fuel_flow_kg_h = 0.0;
            e.egt_k = air.temperature_k;
            continue;
        }
        e.n1 = n1_command(lever);
        e.n2 = 57.0 + 0.43 * e.n1;
        const double frac = thrust_fraction_of_n1(e.n1);
        e.thrust_n = thrust_available(air, mach) * frac;
        e.egt_k = air.temperature_k + a::kEgtIdleRiseK + (a::kEgtFullRiseK - a::kEgtIdleRiseK) * frac;
        const double tsfc = a::kTsfcStaticPerH * (1.0 + a::kTsfcMachFactor * mach) * std::sqrt(air.temperature_k / kIsaSeaLevelTemperatureK);
        e.fuel_flow_kg_h = tsfc * e.thrust_n / kNewtonsPerPoundForce * a::kKgPerPound +
                           a::kIdleFuelKgH * air.pressure_pa / kIsaSeaLevelPressurePa;
    }
}

void FlightModel::set_engine_running(int engine, bool running) {
    if (engine < 0 || engine >= a::kEngines) return;
    Engine& e = engines_[static_cast<size_t>(engine)];
    if (running && !e.running) e.line_fuel_kg = a::kLineFuelKg;
    e.running = running;
}

bool FlightModel::trim_level_flight(double tas_ms, std::string& error) {
    update_mass_properties();
    const BodyState saved_body = body_;
    const Controls saved_controls = controls_;
    const Surfaces saved_surfaces = surfaces_;
    const auto saved_engines = engines_;

    double heading, pitch, bank;
    euler_from_dcm(body_to_ned(body_.q), heading, pitch, bank);
    const Vec3 wind = wind_ned(body_.alt);
    controls_.aileron = controls_.elevator = controls_.rudder = 0.0;
    surfaces_.aileron = surfaces_.elevator = surfaces_.rudder = 0.0;
    alpha_dot_ = 0.0;

    // Unknowns: angle of attack, stabilizer trim, throttle. Residuals: along-track and vertical
    // acceleration and pitch acceleration, with wings level and no sideslip.
    auto apply = [&](const std::array<double, 3>& x) {
        const double alpha = x[0];
        body_.q = quat_from_euler(heading, alpha, 0.0);
        const Vec3 air_ned = body_to_ned(body_.q) * Vec3{tas_ms * std::cos(alpha), 0.0, tas_ms * std::sin(alpha)};
        body_.v_ned = air_ned + wind;
        body_.v_ned.z = 0.0;
        // Body rates that keep the attitude fixed in the turning local frame.
        body_.omega = body_to_ned(body_.q).transpose_times(transport_rate(body_));
        controls_.trim_pct = surfaces_.trim_pct = x[1];
        for (double& t : controls_.throttle) t = x[2];
        update_outputs();
        surfaces_.elevator_gearing = gearing_target();
        settle_engines();
    };
    auto residual = [&](const std::array<double, 3>& x) {
        apply(x);
        const Derivative d = derivative(body_);
        const Vec3 along{std::cos(heading), std::sin(heading), 0.0};
        return std::array<double, 3>{dot(d.dv, along), d.dv.z, d.domega.y * 10.0};
    };
    std::array<double, 3> x{3.0 * a::kDegToRad, 20.0, 0.7};
    bool converged = false;
    for (int iter = 0; iter < 50 && !converged; ++iter) {
        const auto r0 = residual(x);
        if (std::fabs(r0[0]) < 1e-7 && std::fabs(r0[1]) < 1e-7 && std::fabs(r0[2]) < 1e-8) {
            converged = true;
            break;
        }
        const std::array<double, 3> steps{1e-5, 1e-3, 1e-5};
        double j[3][3];
        for (int c = 0; c < 3; ++c) {
            auto xp = x;
            xp[static_cast<size_t>(c)] += steps[static_cast<size_t>(c)];
            const auto rp = residual(xp);
            for (int r = 0; r < 3; ++r) j[r][c] = (rp[static_cast<size_t>(r)] - r0[static_cast<size_t>(r)]) / steps[static_cast<size_t>(c)];
        }
        // Solve J dx = -r by Cramer's rule.
        auto det3 = [](double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double det = det3(j);
        if (std::fabs(det) < 1e-14) break;
        std::array<double, 3> dx{};
        for (int c = 0; c < 3; ++c) {
            double m[3][3];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) m[r][k] = k == c ? -r0[static_cast<size_t>(r)] : j[r][k];
            dx[static_cast<size_t>(c)] = det3(m) / det;
        }
        x[0] += clampd(dx[0], -0.05, 0.05);
        x[1] += clampd(dx[1], -20.0, 20.0);
        x[2] += clampd(dx[2], -0.3, 0.3);
        x[2] = clampd(x[2], 0.0, 1.0);
    }
    const bool in_range = std::fabs(x[1]) <= 100.0 && x[2] > 0.0 && x[2] < 1.0 && x[0] < a::kAlphaStallCleanRad;
    if (!converged || !in_range) {
        body_ = saved_body;
        controls_ = saved_controls;
        surfaces_ = saved_surfaces;
        engines_ = saved_engines;
        update_outputs();
        error = "no level-flight trim at this speed, altitude and weight";
        return false;
    }
    apply(x);
    last_alpha_ = x[0];
    return true;
}

void FlightModel::place_on_ground() {
    double heading, pitch, bank;
    euler_from_dcm(body_to_ned(body_.q), heading, pitch, bank);
    update_mass_properties();
    // Gear down and locked, then let the aircraft settle on its struts with the brakes on.
    controls_.gear_down = true;
    surfaces_.gear = {1.0, 1.0, 1.0};
    surfaces_.elevator_gearing = 1.0;
    body_.q = quat_from_euler(heading, 0.0, 0.0);
    body_.alt = ground_elevation_m_ + a::kGear[1].z - cg_.z;
    body_.v_ned = {};
    body_.omega = {};
    const bool parking = controls_.parking_brake;
    controls_.parking_brake = true;
    surfaces_.brake[0] = surfaces_.brake[1] = 1.0;
    const double t = time_s_;
    const double lat = body_.lat, lon = body_.lon;
    for (int i = 0; i < static_cast<int>(8.0 / kStepS); ++i) step();
    controls_.parking_brake = parking;
    body_.lat = lat;
    body_.lon = lon;
    body_.v_ned = {};
    body_.omega = {};
    euler_from_dcm(body_to_ned(body_.q), heading, pitch, bank);
    time_s_ = t;
    update_outputs();
}

}  // namespace volmar_world
