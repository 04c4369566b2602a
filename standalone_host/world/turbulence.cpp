#include "turbulence.h"

#include <algorithm>
#include <cmath>

namespace volmar_world {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMsPerKnot = 0.514444;
constexpr double kLowAltitudeFt = 1000.0, kHighAltitudeFt = 2000.0;
constexpr double kLowestFt = 10.0;            // the low-altitude forms are not used below this
constexpr double kHighScaleFt = 1750.0;       // L_u = L_v = 2 L_w above 2000 ft
constexpr double kW20Kt[3] = {0.0, 15.0, 30.0};
constexpr double kHighSigmaFtS[3] = {0.0, 5.0, 10.0};
constexpr double kMinAirspeedMs = 30.0;       // the filters' time constants need a speed
const double kSqrt3 = std::sqrt(3.0);

uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A 64-bit number as two exact 32-bit halves in doubles (saved states hold finite doubles).
double high(uint64_t u) { return static_cast<double>(u >> 32); }
double low(uint64_t u) { return static_cast<double>(u & 0xFFFFFFFFull); }
uint64_t join(double hi, double lo) {
    auto half = [](double d) { return std::isfinite(d) ? static_cast<uint64_t>(std::clamp(d, 0.0, 4294967295.0)) : 0ull; };
    return (half(hi) << 32) | half(lo);
}

}  // namespace

void Turbulence::configure(TurbulenceLevel level, uint64_t seed) {
    level_ = level;
    seed_ = seed;
    rng_ = seed;
    u_ = v1_ = v2_ = w1_ = w2_ = 0.0;
    gust_ = {};
}

double Turbulence::normal() {
    // Box-Muller on two uniform numbers in (0, 1].
    const double a = (static_cast<double>(splitmix(rng_) >> 11) + 1.0) / 9007199254740992.0;
    const double b = static_cast<double>(splitmix(rng_) >> 11) / 9007199254740992.0;
    return std::sqrt(-2.0 * std::log(a)) * std::cos(2.0 * kPi * b);
}

void Turbulence::parameters(TurbulenceLevel level, double height_m, double& sigma_u, double& sigma_w, double& l_u, double& l_w) {
    const int i = static_cast<int>(level);
    const double h = std::max(height_m / kMetresPerFoot, kLowestFt);
    auto low = [&](double hf, double& su, double& sw, double& lu, double& lw) {
        const double k = 0.177 + 0.000823 * hf;
        lw = hf;
        lu = hf / std::pow(k, 1.2);
        sw = 0.1 * kW20Kt[i] * kMsPerKnot / kMetresPerFoot;   // ft/s
        su = sw / std::pow(k, 0.4);
    };
    double su, sw, lu, lw;
    if (h <= kLowAltitudeFt) {
        low(h, su, sw, lu, lw);
    } else if (h >= kHighAltitudeFt) {
        su = sw = kHighSigmaFtS[i];
        lu = kHighScaleFt;
        lw = kHighScaleFt / 2.0;
    } else {
        double su0, sw0, lu0, lw0;
        low(kLowAltitudeFt, su0, sw0, lu0, lw0);
        const double f = (h - kLowAltitudeFt) / (kHighAltitudeFt - kLowAltitudeFt);
        su = su0 + (kHighSigmaFtS[i] - su0) * f;
        sw = sw0 + (kHighSigmaFtS[i] - sw0) * f;
        lu = lu0 + (kHighScaleFt - lu0) * f;
        lw = lw0 + (kHighScaleFt / 2.0 - lw0) * f;
    }
    sigma_u = su * kMetresPerFoot;
    sigma_w = sw * kMetresPerFoot;
    l_u = lu * kMetresPerFoot;
    l_w = lw * kMetresPerFoot;
}

Vec3 Turbulence::step(double dt_s, double height_m, double airspeed_ms) {
    if (level_ == TurbulenceLevel::kNone || !(dt_s > 0.0) || !std::isfinite(height_m) || !std::isfinite(airspeed_ms)) {
        gust_ = {};
        return gust_;
    }
    double su, sw, lu, lw;
    parameters(level_, height_m, su, sw, lu, lw);
    const double v = std::max(airspeed_ms, kMinAirspeedMs);
    // Longitudinal: sigma sqrt(2 L / (pi V)) / (1 + (L/V) s), white noise of PSD 2 sigma^2 tau.
    const double tu = lu / v;
    u_ += dt_s / tu * (su * std::sqrt(2.0 * tu / dt_s) * normal() - u_);
    // Lateral and vertical: sigma sqrt(L / (pi V)) (1 + sqrt(3) (L/V) s) / (1 + (L/V) s)^2, as
    // sqrt(3) a + (1 - sqrt(3)) b with a = n / (1 + tau s), b = a / (1 + tau s), n of PSD sigma^2 tau.
    auto second_order = [&](double& a, double& b, double sigma, double tau) {
        a += dt_s / tau * (sigma * std::sqrt(tau / dt_s) * normal() - a);
        b += dt_s / tau * (a - b);
        return kSqrt3 * a + (1.0 - kSqrt3) * b;
    };
    const double tv = lu / v, tw = lw / v;
    const double vg = second_order(v1_, v2_, su, tv);
    const double wg = second_order(w1_, w2_, sw, tw);
    // The gusts fade in over the first 10 ft: none with the wheels on the runway.
    const double fade = std::clamp(height_m / (kLowestFt * kMetresPerFoot), 0.0, 1.0);
    gust_ = Vec3{u_, vg, wg} * fade;
    return gust_;
}

void Turbulence::save(double o[kStateSize]) const {
    o[0] = static_cast<double>(level_);
    o[1] = high(seed_); o[2] = low(seed_);
    o[3] = high(rng_); o[4] = low(rng_);
    o[5] = u_; o[6] = v1_; o[7] = v2_; o[8] = w1_; o[9] = w2_;
}

void Turbulence::restore(const double s[kStateSize]) {
    const int level = std::isfinite(s[0]) ? static_cast<int>(std::clamp(s[0], 0.0, 2.0)) : 0;
    level_ = static_cast<TurbulenceLevel>(level);
    seed_ = join(s[1], s[2]);
    rng_ = join(s[3], s[4]);
    double* f[] = {&u_, &v1_, &v2_, &w1_, &w2_};
    for (int i = 0; i < 5; ++i) *f[i] = std::isfinite(s[5 + i]) ? std::clamp(s[5 + i], -100.0, 100.0) : 0.0;
    gust_ = {};
}

}  // namespace volmar_world
