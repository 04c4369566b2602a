// The numbers that describe the aircraft: a four-engine jet transport of about 160 t maximum
// take-off weight with two pairs of turbofans on the rear fuselage, a swept wing of 280 m^2 and
// a tricycle gear. Axes: body x forward, y right, z down, from the aerodynamic reference point
// (the quarter chord of the mean aerodynamic chord, at the fuselage datum).
//
// The non-dimensional stability derivatives are those published for a comparable four-engine
// jet transport (the Boeing 747, data of Heffley and Jewell, "Aircraft Handling Qualities Data",
// NASA CR-2144, 1972, as tabulated by Nelson, "Flight Stability and Automatic Control", 2nd ed.,
// Appendix B, and by Etkin and Reid, "Dynamics of Flight", 3rd ed., Appendix E). Non-dimensional
// derivatives carry over between transports of similar layout; the dimensional forces follow
// from this aircraft's own wing area, span, chord, mass and inertia.
#pragma once

namespace volmar_world::aircraft {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;

// --- Geometry -------------------------------------------------------------------------------
inline constexpr double kWingAreaM2 = 280.0;
inline constexpr double kSpanM = 43.2;
inline constexpr double kChordM = 6.8;            // mean aerodynamic chord
inline constexpr double kAspectRatio = kSpanM * kSpanM / kWingAreaM2;
inline constexpr double kOswald = 0.78;           // span efficiency of a swept transport wing
inline constexpr double kMacLeadingEdgeX = 0.25 * kChordM;  // LEMAC ahead of the reference

// --- Masses (kg) ----------------------------------------------------------------------------
inline constexpr double kEmptyMassKg = 69500.0;
inline constexpr double kMaxTakeoffMassKg = 162000.0;
inline constexpr double kEmptyCgX = 0.4;         // 19 % MAC: the fuel of the swept wing lies aft of it
inline constexpr double kEmptyCgZ = 0.0;
// Radii of gyration of the empty aircraft (m). From the transport above (k_x = 0.155 b,
// k_y = 0.177 l, k_z = 0.215 l at 289 t), scaled by span 43.2 m and length 53 m, the roll
// radius lowered for the engines on the fuselage instead of the wing.
inline constexpr double kEmptyRadiusX = 5.6;
inline constexpr double kEmptyRadiusY = 9.6;
inline constexpr double kEmptyRadiusZ = 11.0;
inline constexpr double kEmptyIxzKgM2 = 3.0e5;    // small product of inertia, nose-down principal axis

// --- Controls -------------------------------------------------------------------------------
inline constexpr double kElevatorMaxRad = 25.0 * kDegToRad;   // trailing edge up and down
inline constexpr double kAileronMaxRad = 22.0 * kDegToRad;
inline constexpr double kRudderMaxRad = 19.0 * kDegToRad;
// Automatic elevator gearing: the control run reaches the elevator's actuators through a ratio
// changer driven by the air data, so that a given column (or autopilot servo) travel asks for
// about the same pitching moment, not the same surface angle, across the flight envelope.
// Full travel gives the full surface travel up to a dynamic pressure of 2 kPa at sea level
// (about 205 km/h indicated, below the speeds the aircraft flies); above it the ratio falls as
// 1/q, so the moment of full control travel stays that of the threshold. The threshold falls in
// proportion to the static pressure: the thin air of the cruise levels damps the pitching
// motion less (the damping moment goes with density times speed, the control moment with the
// dynamic pressure), and the changer gives less surface there. The ratio never goes below
// 1 : 10 (the changer's stop). The aircraft's autopilot asks for about 7.6 degrees of elevator
// per degree of pitch error and flies on the gyro units' attitude of the frame before; with
// more surface per servo travel its pitch loop rings from the approach speeds up.
// While the aircraft stands on its wheels the squat switches hold the changer at full travel:
// the rotation needs the whole elevator against the weight on the nose wheel, about the main
// wheels; in the air the changer runs to the air data's ratio at its screw jack's rate (full
// range in about 9 s).
inline constexpr double kGearingFullTravelQPa = 2000.0;
inline constexpr double kGearingPressureExponent = 1.0;
inline constexpr double kGearingRatePerS = 0.1;
inline constexpr double kGearingMinRatio = 0.10;
inline constexpr double kSurfaceRateRadS = 60.0 * kDegToRad;  // hydraulic actuators
inline constexpr double kStabilizerRangeRad = 10.0 * kDegToRad;  // at +-100 % trim
inline constexpr double kTrimRatePctS = 8.0;                     // stabilizer screw jack
inline constexpr double kSpoilerRatePerS = 1.0;                  // full travel in one second
inline constexpr int kFlapPositions = 4;
inline constexpr double kFlapAnglesDeg[kFlapPositions] = {0.0, 15.0, 30.0, 40.0};
inline constexpr double kFlapMaxDeg = 40.0;
inline constexpr double kFlapRateDegS = 1.5;
inline constexpr double kGearTransitS = 10.0;
inline constexpr double kNoseWheelMaxDeg = 65.0;                 // tiller authority
inline constexpr double kRudderSteeringDeg = 7.0;                // pedal steering of the nose wheel

// --- Longitudinal aerodynamics (per rad; rates non-dimensional with c/2V) --------------------
// Cruise values of the transport above at M 0.8, 40 000 ft (flight condition 9): CL_alpha 4.92,
// CD_alpha 0.425, Cm_alpha -1.033, CL_alphadot 5.91, Cm_alphadot -6.41, CL_q 6.00, Cm_q -24.0,
// CL_de 0.367, Cm_de -1.45; zero-alpha lift 0.266 (condition 7, alpha 0).
inline constexpr double kCL0 = 0.266;
inline constexpr double kCLalpha = 4.92;
inline constexpr double kCLalphaDot = 5.91;
inline constexpr double kCLq = 6.00;
inline constexpr double kCLde = 0.367;
inline constexpr double kCm0 = -0.050;           // wing camber and fuselage, tail at zero incidence
inline constexpr double kCmAlpha = -1.033;       // about the quarter chord (static margin 0.21)
inline constexpr double kCmAlphaDot = -6.41;
inline constexpr double kCmq = -24.0;
inline constexpr double kCmde = -1.45;
// Movable stabilizer: an all-moving tail is about 1 / tau = 2 times as effective as its elevator
// (elevator effectiveness tau of about 0.5, Etkin and Reid ch. 3).
inline constexpr double kCLih = 0.60;
inline constexpr double kCmih = -2.80;
// Drag polar: CD0 of a clean four-engine transport (Roskam, Airplane Design Part I, table 3.6:
// 0.015 to 0.020) and the induced drag 1 / (pi A e).
inline constexpr double kCD0 = 0.0175;
inline constexpr double kInducedFactor = 1.0 / (kPi * kAspectRatio * kOswald);
// Compressibility drag rise after Lock's fourth-power law, CD_w = 20 (M - M_crit)^4
// (Shevell, Fundamentals of Flight, ch. 12), critical Mach of a 35 degree swept wing.
inline constexpr double kMachCritical = 0.77;
inline constexpr double kWaveDragFactor = 20.0;
// Stall: the lift curve stays linear to the stall angle, then falls off (body angle of attack).
inline constexpr double kAlphaStallCleanRad = 14.0 * kDegToRad;
inline constexpr double kAlphaStallFlapsRad = 12.0 * kDegToRad;
inline constexpr double kPostStallSlope = -2.0;   // per rad past the stall

// Configuration increments (Torenbeek, Synthesis of Subsonic Airplane Design, ch. 7 and app. G:
// double-slotted trailing-edge flaps; spoilers; gear drag 0.015 to 0.025). The flap's lift is
// the increment at a given angle of attack of a part-span flap on a 35 degree swept wing
// without leading-edge devices: the section's increment times the flapped-span share (about
// 0.65) and the sweep's cosine, saturating past 30 degrees, where the last travel adds mostly
// drag. With landing flaps the approach at 270 km/h (1.25 times the stall speed of 12 degrees
// angle of attack) is flown at about 5 degrees of angle of attack, a little nose-up on the
// 3 degree glide path. (Whole-wing increments of a slotted wing with slats, 0.5 to 1.1, had
// the approach flown nose-down at a negative angle of attack.) The nose-down pitching moment
// falls with the lift, about 0.13 of it at landing flaps.
inline constexpr double kFlapTableDeg[kFlapPositions] = {0.0, 15.0, 30.0, 40.0};
inline constexpr double kFlapDeltaCL[kFlapPositions] = {0.0, 0.40, 0.46, 0.50};
inline constexpr double kFlapDeltaCD[kFlapPositions] = {0.0, 0.012, 0.045, 0.070};
inline constexpr double kFlapDeltaCm[kFlapPositions] = {0.0, -0.035, -0.055, -0.065};
inline constexpr double kGearDeltaCD = 0.020;
inline constexpr double kSpoilerDeltaCL = -0.40;
inline constexpr double kSpoilerDeltaCD = 0.060;
inline constexpr double kSpoilerDeltaCm = 0.020;

// --- Lateral-directional aerodynamics (per rad; rates non-dimensional with b/2V) ------------
// The transport above at the same cruise condition as the longitudinal set (M 0.8, 40 000 ft,
// as tabulated by Etkin and Reid): CY_beta -0.8771, Cl_beta -0.2797, Cn_beta 0.1946,
// Cl_p -0.3295, Cn_p -0.04073, Cl_r 0.304, Cn_r -0.2737. (An earlier set of this file, from
// another condition of the same aircraft, damped the Dutch roll more than twice as much as the
// aircraft's own modes show; the dynamic-modes test measures them.) Control derivatives:
// Cl_da 0.013, Cn_da 0.0018 (adverse), CY_dr 0.12, Cl_dr 0.008, Cn_dr -0.10; the aileron of
// this smaller wing is given a little more power (Cl_da 0.022 with the inboard roll spoilers it
// works with), which gives the full-aileron roll rate of about 10 degrees per second typical
// of heavy jets.
inline constexpr double kCYbeta = -0.8771;
inline constexpr double kCYdr = 0.12;
inline constexpr double kClbeta = -0.2797;
inline constexpr double kClp = -0.3295;
inline constexpr double kClr = 0.304;
inline constexpr double kClda = 0.022;
inline constexpr double kCldr = 0.008;
inline constexpr double kCnbeta = 0.1946;
inline constexpr double kCnp = -0.04073;
inline constexpr double kCnr = -0.2737;
inline constexpr double kCnda = -0.0018;   // right-roll aileron yaws the nose left
inline constexpr double kCndr = -0.10;

// Ground effect on induced drag (McCormick, Aerodynamics, Aeronautics and Flight Mechanics,
// eq. 4.57): factor (16 h/b)^2 / (1 + (16 h/b)^2), h the wing height above ground.
inline constexpr double kWingHeightOnGroundM = 2.6;

// --- Engines --------------------------------------------------------------------------------
// Four low-bypass (bypass ratio about 2.4) turbofans of 107 kN static thrust.
inline constexpr int kEngines = 4;
inline constexpr double kStaticThrustN = 107900.0;
// Thrust lapse with density and Mach of a low-bypass turbofan at constant throttle,
// T/T0 = sigma^0.75 (1 - 0.45 M + 0.30 M^2): a fit to the lapse curves of Raymer, Aircraft
// Design: A Conceptual Approach, figures 10.4 and 10.5.
inline constexpr double kLapseDensityExponent = 0.75;
inline constexpr double kLapseMach1 = -0.45;
inline constexpr double kLapseMach2 = 0.30;
inline constexpr double kReverseThrustFraction = 0.40;  // cascade reversers
// Spools: N1 in percent, thrust fraction ((N1 - 20) / 80)^1.3.
inline constexpr double kN1Idle = 26.0;
inline constexpr double kN1Base = 20.0;
inline constexpr double kThrustN1Exponent = 1.3;
inline constexpr double kSpoolUpTauS = 1.6;     // time constant near take-off power
inline constexpr double kSpoolIdleTauS = 3.5;   // slow acceleration out of idle
inline constexpr double kSpoolDownTauS = 2.0;
inline constexpr double kWindmillN1 = 8.0;      // in flight, engine out
inline constexpr double kRunDownTauS = 6.0;
// Specific fuel consumption of a low-bypass turbofan (Raymer table 3.3: 0.5 static, 0.8 in
// cruise lb/lbf/h), c = c0 (1 + 0.55 M) sqrt(theta).
inline constexpr double kTsfcStaticPerH = 0.55;
inline constexpr double kTsfcMachFactor = 0.55;
inline constexpr double kIdleFuelKgH = 250.0;   // core flow at idle on top of the thrust term
inline constexpr double kLineFuelKg = 25.0;     // fuel between the tank and the engine pumps
// Exhaust gas temperature: idle 380 C, take-off 620 C on a standard day.
inline constexpr double kEgtIdleRiseK = 365.0;
inline constexpr double kEgtFullRiseK = 605.0;
// Engine positions (m): engines 1, 2 on the left side of the tail, 3, 4 on the right.
inline constexpr double kEngineX = -21.5;
inline constexpr double kEngineY[kEngines] = {-3.6, -2.2, 2.2, 3.6};
inline constexpr double kEngineZ = -1.6;       // thrust line above the reference

// --- Gear -----------------------------------------------------------------------------------
struct GearLeg {
    double x, y, z;          // wheel contact point at full extension
    double stiffness;        // N/m
    double damping;          // N s/m
    double travel;           // strut travel, m
    bool steerable;
    bool braked;
};
// Nose leg and two main legs; static deflection about 0.3 m at maximum weight, damping about
// 0.6 of critical for the mass each leg carries.
inline constexpr GearLeg kGear[3] = {
    {22.5, 0.0, 3.8, 4.5e5, 1.2e5, 0.45, true, false},
    {-2.0, -3.4, 3.8, 2.6e6, 4.5e5, 0.55, false, true},
    {-2.0, 3.4, 3.8, 2.6e6, 4.5e5, 0.55, false, true},
};
// Structure points that touch when the gear is not there (nose belly, tail bumper, wing tips).
inline constexpr GearLeg kStructure[4] = {
    {18.0, 0.0, 2.3, 5.0e6, 8.0e5, 0.3, false, false},
    {-26.0, 0.0, 1.8, 5.0e6, 8.0e5, 0.3, false, false},
    {-8.0, -21.6, 1.6, 5.0e6, 8.0e5, 0.3, false, false},
    {-8.0, 21.6, 1.6, 5.0e6, 8.0e5, 0.3, false, false},
};
inline constexpr double kRollingFriction = 0.015;
inline constexpr double kBrakeFriction = 0.45;     // with anti-skid, dry concrete
inline constexpr double kTyreFrictionMax = 0.70;   // lateral grip, dry concrete
inline constexpr double kCorneringPerRad = 8.0;    // lateral force / load per rad of slip
inline constexpr double kStructureFriction = 0.5;
inline constexpr double kFrictionSpeedMs = 0.3;    // friction builds up over this slip speed
inline constexpr double kRadioAltimeterZ = 0.0;    // heights are given for the reference point

// --- Fuel tanks -----------------------------------------------------------------------------
// Host tanks in the host's order; the capacity in litres, the tank's centroid.
enum Tank { kCenter, kLeftMain, kRightMain, kLeftAux, kRightAux, kLeftTip, kRightTip, kExternal1, kExternal2, kTanks };
struct TankData {
    const char* name;        // as in the simulation-variable names
    double capacity_l;
    double x, y;
};
inline constexpr TankData kTankData[kTanks] = {
    {"CENTER", 27000.0, 1.0, 0.0},
    {"LEFT MAIN", 0.0, 0.0, -4.0},
    {"RIGHT MAIN", 0.0, 0.0, 4.0},
    {"LEFT AUX", 14000.0, 0.2, -5.5},
    {"RIGHT AUX", 14000.0, 0.2, 5.5},
    {"LEFT TIP", 12000.0, -3.2, -12.5},
    {"RIGHT TIP", 12000.0, -3.2, 12.5},
    {"EXTERNAL1", 13000.0, -1.2, -8.5},
    {"EXTERNAL2", 13000.0, -1.2, 8.5},
};
inline constexpr double kLitresPerGallon = 3.785411784;
inline constexpr double kKgPerPound = 0.45359237;
inline constexpr double kFuelPoundsPerGallon = 6.7;   // jet fuel, 0.803 kg/l
inline constexpr double kFuelKgPerLitre = kFuelPoundsPerGallon * kKgPerPound / kLitresPerGallon;

// --- Payload stations -----------------------------------------------------------------------
inline constexpr int kPayloadStations = 2;
inline constexpr double kPayloadX[kPayloadStations] = {8.0, -8.0};   // forward and aft cabins
// A station takes the whole payload the load panel can set (92 594 lb, all of it on one
// station at either end of the centre-of-gravity range); what the airframe carries is limited
// by the zero-fuel mass: the empty aircraft and its 23 000 kg commercial load.
inline constexpr double kLoadPanelMaxPayloadLb = 92594.0;
inline constexpr double kMaxStationPayloadKg = kLoadPanelMaxPayloadLb * kKgPerPound;
inline constexpr double kMaxCommercialLoadKg = 23000.0;
inline constexpr double kMaxZeroFuelMassKg = kEmptyMassKg + kMaxCommercialLoadKg;

}  // namespace volmar_world::aircraft
