// The world's dynamic modes at cruise and on the approach, measured by small-perturbation runs
// of the trimmed flight model: each of the four longitudinal (u, w, q, theta) and lateral
// (v, p, r, phi) state variables is perturbed a little, the model flown half a second, and
// the eigenvalues of the resulting transition matrix give the short-period, phugoid,
// Dutch-roll, roll and spiral modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <vector>

#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

using Complex = std::complex<double>;
using Mat4 = std::array<std::array<double, 4>, 4>;
constexpr double kRunS = 0.5;

// Roots of the characteristic polynomial of a 4 x 4 matrix (Faddeev-LeVerrier, Durand-Kerner).
std::array<Complex, 4> eigenvalues(const Mat4& a) {
    double c[5] = {1, 0, 0, 0, 0};   // l^4 + c1 l^3 + c2 l^2 + c3 l + c4
    Mat4 m{};
    for (int k = 1; k <= 4; ++k) {
        Mat4 am{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double s = 0;
                for (int l = 0; l < 4; ++l) s += a[i][l] * (k == 1 ? (l == j ? 1.0 : 0.0) : m[l][j]);
                am[i][j] = s;
            }
        double tr = 0;
        for (int i = 0; i < 4; ++i) tr += am[i][i];
        c[k] = -tr / k;
        m = am;
        for (int i = 0; i < 4; ++i) m[i][i] += c[k];
    }
    // Durand-Kerner from the powers of a point off the real axis.
    const Complex seed(0.4, 0.9);
    std::array<Complex, 4> z{seed, seed * seed, seed * seed * seed, seed * seed * seed * seed};
    auto p = [&](Complex x) { return (((x + c[1]) * x + c[2]) * x + c[3]) * x + c[4]; };
    for (int iter = 0; iter < 2000; ++iter) {
        for (int i = 0; i < 4; ++i) {
            Complex d = 1.0;
            for (int j = 0; j < 4; ++j)
                if (j != i) d *= z[i] - z[j];
            z[i] -= p(z[i]) / d;
        }
    }
    return z;
}

struct Mode {
    double omega_n = 0, zeta = 0;   // oscillatory
    double tau_s = 0;               // real: time constant, s (negative: divergent)
};

struct Modes {
    Mode short_period, phugoid, dutch_roll, roll, spiral;
};

// The state variables of one axis from a model.
void read_state(const FlightModel& fm, bool lateral, double x[4]) {
    const Mat3 c = body_to_ned(fm.body().q);
    const Vec3 vb = c.transpose_times(fm.body().v_ned);
    double psi, theta, phi;
    euler_from_dcm(c, psi, theta, phi);
    const Vec3 w = fm.body().omega;
    if (!lateral) { x[0] = vb.x; x[1] = vb.z; x[2] = w.y; x[3] = theta; }
    else { x[0] = vb.y; x[1] = w.x; x[2] = w.z; x[3] = phi; }
}

void perturb(FlightModel& fm, bool lateral, int which, double by) {
    BodyState& b = fm.body();
    Mat3 c = body_to_ned(b.q);
    Vec3 vb = c.transpose_times(b.v_ned);
    double psi, theta, phi;
    euler_from_dcm(c, psi, theta, phi);
    if (!lateral) {
        if (which == 0) vb.x += by;
        if (which == 1) vb.z += by;
        if (which == 2) b.omega.y += by;
        if (which == 3) theta += by;
    } else {
        if (which == 0) vb.y += by;
        if (which == 1) b.omega.x += by;
        if (which == 2) b.omega.z += by;
        if (which == 3) phi += by;
    }
    b.q = quat_from_euler(psi, theta, phi);
    b.v_ned = body_to_ned(b.q) * vb;
}

Mat4 transition(const FlightModel& trimmed, bool lateral) {
    const double eps[4] = {0.05, 0.05, 0.0005, 0.0005};
    Mat4 phi{};
    for (int j = 0; j < 4; ++j) {
        double xp[4], xm[4];
        for (int sign = -1; sign <= 1; sign += 2) {
            FlightModel fm = trimmed;
            perturb(fm, lateral, j, sign * eps[j]);
            for (int s = 0; s < static_cast<int>(std::lround(kRunS / kStepS)); ++s) fm.step();
            read_state(fm, lateral, sign > 0 ? xp : xm);
        }
        for (int i = 0; i < 4; ++i) phi[i][j] = (xp[i] - xm[i]) / (2 * eps[j]);
    }
    return phi;
}

Modes measure(const std::string& scenario) {
    FlightModelWorld w;
    std::string error;
    EXPECT_TRUE(w.load_scenario(scenario, error)) << error;
    Modes m;
    for (bool lateral : {false, true}) {
        const auto mu = eigenvalues(transition(w.model(), lateral));
        std::vector<Complex> lambda;
        for (const Complex& z : mu) lambda.push_back(std::log(z) / kRunS);
        std::sort(lambda.begin(), lambda.end(), [](Complex a, Complex b) { return std::abs(a) > std::abs(b); });
        auto oscillation = [](Complex l) { return Mode{std::abs(l), -l.real() / std::abs(l), 0}; };
        if (!lateral) {
            m.short_period = oscillation(lambda[0]);
            m.phugoid = oscillation(lambda[2]);
        } else {
            std::vector<Complex> real, complex;
            for (const Complex& l : lambda) (std::fabs(l.imag()) > 1e-6 ? complex : real).push_back(l);
            if (complex.size() == 2) m.dutch_roll = oscillation(complex[0]);
            if (real.size() == 2) {
                m.roll.tau_s = -1.0 / real[0].real();
                m.spiral.tau_s = -1.0 / real[1].real();
            }
        }
    }
    return m;
}

std::string scenario(const std::string& name, const std::string& text) {
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

// The classical approximations of the five modes from an aircraft's size, mass, inertia,
// flight condition and the non-dimensional derivatives (Nelson ch. 4 and 5; Etkin and Reid
// ch. 6): they are used only as ratios, to carry the textbook aircraft's modes over to this
// one's size.
struct Aircraft {
    double mass, s, b, c, ix, iy, iz, v, q, cl, cd;
};
Modes approximate(const Aircraft& a) {
    namespace d = aircraft;
    const double qs = a.q * a.s;
    const double m_alpha = qs * a.c * d::kCmAlpha / a.iy;
    const double m_q = qs * a.c * a.c * d::kCmq / (2 * a.v * a.iy), m_alphadot = qs * a.c * a.c * d::kCmAlphaDot / (2 * a.v * a.iy);
    const double z_alpha = -qs * (d::kCLalpha + a.cd) / a.mass;
    Modes m;
    m.short_period.omega_n = std::sqrt(m_q * z_alpha / a.v - m_alpha);
    m.short_period.zeta = -(m_q + m_alphadot + z_alpha / a.v) / (2 * m.short_period.omega_n);
    m.phugoid.omega_n = std::sqrt(2.0) * 9.80665 / a.v;
    m.phugoid.zeta = a.cd / (std::sqrt(2.0) * a.cl);
    const double n_beta = qs * a.b * d::kCnbeta / a.iz, n_r = qs * a.b * a.b * d::kCnr / (2 * a.v * a.iz);
    const double y_beta = qs * d::kCYbeta / a.mass;
    const double l_beta = qs * a.b * d::kClbeta / a.ix, l_r = qs * a.b * a.b * d::kClr / (2 * a.v * a.ix);
    const double l_p = qs * a.b * a.b * d::kClp / (2 * a.v * a.ix);
    m.dutch_roll.omega_n = std::sqrt(n_beta + y_beta * n_r / a.v);
    m.dutch_roll.zeta = -(n_r + y_beta / a.v) / (2 * m.dutch_roll.omega_n);
    m.roll.tau_s = -1.0 / l_p;
    m.spiral.tau_s = -1.0 / ((l_beta * n_r - l_r * n_beta) / l_beta);
    return m;
}

// The textbook aircraft: the Boeing 747 at 40 000 ft and Mach 0.8 (Etkin and Reid, Dynamics of
// Flight, 3rd ed., appendix E and the examples of ch. 6): mass, wing, inertias, speed and
// density, and its modes (short period -0.3719 +- 0.8875i, phugoid -0.0033 +- 0.0672i, Dutch
// roll -0.0330 +- 0.9465i, roll -0.5630, spiral -0.0073 per second).
constexpr double kRho747 = 0.3045, kV747 = 235.9;
const Aircraft k747{2.83176e6 / 9.81, 511.0, 59.64, 8.324, 0.247e8, 0.449e8, 0.673e8, kV747,
                    0.5 * kRho747 * kV747 * kV747, 2.83176e6 / (0.5 * kRho747 * kV747 * kV747 * 511.0), 0.043};
Modes textbook_747() {
    auto osc = [](double re, double im) { const double w = std::hypot(re, im); return Mode{w, -re / w, 0}; };
    Modes m;
    m.short_period = osc(-0.3719, 0.8875);
    m.phugoid = osc(-0.0033, 0.0672);
    m.dutch_roll = osc(-0.0330, 0.9465);
    m.roll.tau_s = 1.0 / 0.5630;
    m.spiral.tau_s = 1.0 / 0.0073;
    return m;
}

Aircraft this_aircraft(const FlightModel& fm) {
    namespace d = aircraft;
    const Vec3 i = fm.inertia_diagonal();
    const double q = fm.outputs().air_data.dynamic_pressure_pa, v = fm.outputs().air_data.tas_ms, mach = fm.outputs().air_data.mach;
    const double cl = fm.mass_kg() * 9.80665 / (q * d::kWingAreaM2);
    const double wave = mach > d::kMachCritical ? d::kWaveDragFactor * std::pow(mach - d::kMachCritical, 4) : 0.0;
    return {fm.mass_kg(), d::kWingAreaM2, d::kSpanM, d::kChordM, i.x, i.y, i.z, v, q, cl, d::kCD0 + d::kInducedFactor * cl * cl + wave};
}

const char* const kCruise = "position = 56.2 35.4\nheading = 90\naltitude_m = 10650\nmach = 0.78\nfuel_kg = 42000\npayload_kg = 14000\n";
const char* const kApproach =
    "position = 56.2 35.4\nheading = 90\naltitude_m = 600\nias_kt = 150\nflaps = 3\ngear = down\nfuel_kg = 20000\npayload_kg = 10000\n";

// Cruise (M 0.78, 10 650 m, 125 t): the measured modes against the textbook aircraft's at its
// cruise, carried over to this aircraft's size, mass, inertia and dynamic pressure by the
// ratio of the classical approximations. Measured: short period 1.77 rad/s, damping 0.45;
// phugoid 0.057 rad/s, 0.045; Dutch roll 1.38 rad/s, 0.044; roll 1.19 s; spiral 109 s.
// Tolerances: 10 % on the short period (both axes' data are the same aircraft's at the same
// condition; only the size is carried over); 20 % on the phugoid's frequency and 25 % on its
// damping (the textbook aircraft's phugoid carries Mach effects of its thrust and drag that
// this model's lapse and drag rise only approximate); 15 % on the Dutch roll's frequency and
// 30 % on its damping and 15 % on the roll mode (the approximations drop the roll-yaw coupling,
// which the relative inertias of the two aircraft change a little); the spiral stable and
// within a factor of two (its root is the small difference of two products of derivatives).
TEST(DynamicModes, CruiseMatchesTheTextbookAircraft) {
    FlightModelWorld w;
    std::string error;
    ASSERT_TRUE(w.load_scenario(scenario("modes_cruise.scn", kCruise), error)) << error;
    const Modes ours = approximate(this_aircraft(w.model())), theirs = approximate(k747), book = textbook_747();
    const Modes m = measure(scenario("modes_cruise.scn", kCruise));
    auto expect = [](double measured, double book_v, double ours_v, double theirs_v, double tolerance, const char* what) {
        const double expected = book_v * ours_v / theirs_v;
        EXPECT_NEAR(measured, expected, tolerance * expected) << what;
    };
    expect(m.short_period.omega_n, book.short_period.omega_n, ours.short_period.omega_n, theirs.short_period.omega_n, 0.10, "short-period frequency");
    expect(m.short_period.zeta, book.short_period.zeta, ours.short_period.zeta, theirs.short_period.zeta, 0.10, "short-period damping");
    expect(m.phugoid.omega_n, book.phugoid.omega_n, ours.phugoid.omega_n, theirs.phugoid.omega_n, 0.20, "phugoid frequency");
    expect(m.phugoid.zeta, book.phugoid.zeta, ours.phugoid.zeta, theirs.phugoid.zeta, 0.25, "phugoid damping");
    expect(m.dutch_roll.omega_n, book.dutch_roll.omega_n, ours.dutch_roll.omega_n, theirs.dutch_roll.omega_n, 0.15, "Dutch-roll frequency");
    expect(m.dutch_roll.zeta, book.dutch_roll.zeta, ours.dutch_roll.zeta, theirs.dutch_roll.zeta, 0.30, "Dutch-roll damping");
    expect(m.roll.tau_s, book.roll.tau_s, ours.roll.tau_s, theirs.roll.tau_s, 0.15, "roll time constant");
    const double spiral = book.spiral.tau_s * ours.spiral.tau_s / theirs.spiral.tau_s;
    EXPECT_GT(m.spiral.tau_s, 0.5 * spiral);
    EXPECT_LT(m.spiral.tau_s, 2.0 * spiral);
}

// Approach (150 kt, flaps 40, gear down, 600 m, 105 t): the textbook's derivatives are those of
// the cruise, so the approach is held to what a transport of this class must show, the
// flying-qualities bounds of MIL-F-8785C for class III aircraft in the terminal phase (level 1):
// short-period damping 0.35 .. 1.30, phugoid damping at least 0.04, Dutch-roll frequency at
// least 0.4 rad/s, roll time constant at most 1.4 s, spiral time to double at least 12 s.
// Measured: short period 1.48 rad/s, 0.65; phugoid 0.155 rad/s, 0.095; Dutch roll 1.03 rad/s,
// 0.081; roll 0.80 s; spiral stable, 51 s.
// The Dutch roll's damping is held near the level 1 bound (0.08): with landing flaps the
// aircraft flies the approach at about 6 degrees of angle of attack, where the stability-axis
// derivatives turned into the body axes damp it four times as much as the nose-down attitude
// of an earlier flap table did (0.022, at the level 2 bound).
TEST(DynamicModes, ApproachWithinTheFlyingQualitiesOfItsClass) {
    const Modes m = measure(scenario("modes_approach.scn", kApproach));
    EXPECT_GE(m.short_period.zeta, 0.35);
    EXPECT_LE(m.short_period.zeta, 1.30);
    EXPECT_GE(m.phugoid.zeta, 0.04);
    EXPECT_GE(m.dutch_roll.omega_n, 0.4);
    EXPECT_GT(m.roll.tau_s, 0.0);
    EXPECT_LE(m.roll.tau_s, 1.4);
    EXPECT_TRUE(m.spiral.tau_s > 0.0 || -m.spiral.tau_s * std::log(2.0) >= 12.0);
    EXPECT_GT(m.dutch_roll.zeta, 0.07);
    EXPECT_LT(m.dutch_roll.zeta, 0.10);
}
