// Digit drums of the autopilot's counters and of the situation indicators' windows.
//
// A value v is shown on drums from n = integer(v x 100). Drum 0 (the lowest) shows n mod 1000:
// its digit x 100 plus the hundredths, so it turns continuously. Drum k shows the k-th higher
// decimal digit of v x 100; while the drum below it lies between 900 and 1000 it turns with
// it (+ that drum's value - 900), so the higher drums roll together through the last tenth.
// The value returned is in the same scale, 0..1000 (digit x 100).
#pragma once

#include <cmath>
#include <cstdint>

inline double drum_value(double value, int drum) {
    constexpr double top = 9.2e15;  // beyond this the integer of value x 100 does not fit
    if (!std::isfinite(value) || value < 0) value = 0;
    if (value * 100.0 > top) value = top / 100.0;
    const auto n = static_cast<int64_t>(value * 100.0);
    double lower = static_cast<double>(n % 1000);
    int64_t scale = 1000;
    for (int d = 1; d <= drum; ++d) {
        double position = static_cast<double>((n / scale) % 10 * 100);
        if (lower >= 900) position += lower - 900;
        lower = position;
        scale *= 10;
    }
    return lower;
}
