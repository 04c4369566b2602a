// The drum counters of the flight instruments (altimeters, Mach counter) and the small helpers
// the instruments share: a number shown on up to four drums, each drum a value 0..999 (the digit
// × 100, the lowest drum also carrying the fraction), the higher drums rolling with the lowest
// like an odometer; and the publishing of a named variable through the panel services.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/panel_services.h"

inline constexpr int drum_max = 4;

struct DrumCounter {
    int32_t raw[drum_max] = {};    // drum 1 (lowest) first
    int32_t shown[drum_max] = {};  // the same rolled: what the drums show
};

// n of a counter from a value and its scale, truncated toward zero; a negative n reads as just
// below the counter's million (−10 m reads 999 900). Values beyond the counter are held at its
// ends and a NaN counts as 0.
inline int64_t drum_number(double value, double scale) {
    constexpr double full = 1'000'000.0;
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return 0;
    double n = std::trunc(scaled);
    if (n < 0) n += full;
    if (n < 0) n = 0;
    if (n > full - 1) n = full - 1;
    return static_cast<int64_t>(n);
}

// The drums of n: drum k = (n mod 10^(k+2) − n mod 10^(k+1)) / 10^(k−1), drum 1 = n mod 1000.
// While 900 < drum 1 < 1000 the higher drums roll with it: drum 2 by drum 1 − 900, drum 3 too
// when drum 2 is at 900, drum 4 too when drum 3 is also at 900.
inline void drums_set(DrumCounter& c, int64_t n) {
    constexpr int32_t roll_from = 900;
    int64_t modulus = 1000, divisor = 1;
    c.raw[0] = static_cast<int32_t>(n % 1000);
    for (int k = 1; k < drum_max; ++k) {
        divisor *= 10;
        const int64_t next = modulus * 10;
        c.raw[k] = static_cast<int32_t>((n % next - n % modulus) / divisor);
        modulus = next;
    }
    const int32_t d1 = c.raw[0];
    const int32_t roll = d1 > roll_from && d1 < 1000 ? d1 - roll_from : 0;
    c.shown[0] = d1;
    bool rolling = roll > 0;
    for (int k = 1; k < drum_max; ++k) {
        c.shown[k] = c.raw[k] + (rolling ? roll : 0);
        rolling = rolling && c.raw[k] == roll_from;
    }
}

// The part of a value below its thousand, with the sign of the value ("uvo_str", "uvf_alt").
inline double below_thousand(double value) { return value - 1000.0 * std::trunc(value / 1000.0); }

// Publishes a named variable found at start (nothing without a host or a variable).
inline void publish(int32_t id, double value) {
    if (panel_services != nullptr && id != named_var_none) panel_services->named_var_set(id, value);
}

// The ids of a list of names, found or created at start.
template <int N>
void ensure_all(const char* const (&names)[N], int32_t (&ids)[N]) {
    for (int k = 0; k < N; ++k) ids[k] = named_var_ensure(names[k]);
}

// A counter's drums as they show, one variable a drum, drum 1 first.
template <int N>
void publish_drums(const int32_t (&ids)[N], const DrumCounter& c) {
    static_assert(N <= drum_max);
    for (int k = 0; k < N; ++k) publish(ids[k], c.shown[k]);
}

// A value that follows its target by at most `step` per frame, taking it once within `band`;
// a target that is not a number leaves it where it is.
inline double follow(double value, double target, double step, double band) {
    if (!std::isfinite(target)) return value;
    const double d = value - target;
    if (d < -band) return value + step;
    if (d > band) return value - step;
    return target;
}
