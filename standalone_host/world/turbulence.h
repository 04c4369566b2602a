// Atmospheric turbulence of the world: the Dryden model (MIL-F-8785C, as in MIL-HDBK-1797),
// the linear gust velocities along the flight path (u), across it (v) and vertical (w) as
// white noise through the Dryden form filters, with the scale lengths and intensities of that
// military standard:
//   below 1000 ft   L_w = h, L_u = L_v = h / (0.177 + 0.000823 h)^1.2 (feet);
//                   sigma_w = 0.1 W20, sigma_u = sigma_v = sigma_w / (0.177 + 0.000823 h)^0.4,
//                   W20 (wind at 20 ft) 15 kt light, 30 kt moderate
//   above 2000 ft   L_u = L_v = 2 L_w = 1750 ft; sigma 5 ft/s light, 10 ft/s moderate (the
//                   exceedance probabilities 1e-2 and 1e-3 of the handbook at middle altitudes)
//   between         both interpolated in height
// The noise is seeded (a scenario's seed repeats a flight exactly); its generator is the
// world's own (splitmix64 with Box-Muller), so a saved state carries it exactly.
// Not modelled: the rotational gusts (p, q, r), gusts on the ground (the gear holds the
// aircraft; the gusts fade in over the first 10 ft of height).
#pragma once

#include <cstdint>

#include "vector_math.h"

namespace volmar_world {

enum class TurbulenceLevel { kNone = 0, kLight = 1, kModerate = 2 };

class Turbulence {
public:
    void configure(TurbulenceLevel level, uint64_t seed);
    TurbulenceLevel level() const { return level_; }
    uint64_t seed() const { return seed_; }

    // One step: the gust velocity in body axes (x forward, y right, z down, m/s) for the height
    // above the ground and the true airspeed.
    Vec3 step(double dt_s, double height_m, double airspeed_ms);
    Vec3 gust_body() const { return gust_; }

    // The standard deviations and scale lengths (m, m/s) of the model at a height, for tests.
    static void parameters(TurbulenceLevel level, double height_m, double& sigma_u, double& sigma_w, double& l_u, double& l_w);

    // Saved state: level, seed, generator, filters, in a fixed order.
    static constexpr int kStateSize = 10;
    void save(double out[kStateSize]) const;
    void restore(const double in[kStateSize]);

private:
    double normal();

    TurbulenceLevel level_ = TurbulenceLevel::kNone;
    uint64_t seed_ = 0;
    uint64_t rng_ = 0;
    double u_ = 0.0;               // longitudinal gust
    double v1_ = 0.0, v2_ = 0.0;   // lateral: the two first-order stages of the Dryden filter
    double w1_ = 0.0, w2_ = 0.0;   // vertical
    Vec3 gust_;
};

}  // namespace volmar_world
