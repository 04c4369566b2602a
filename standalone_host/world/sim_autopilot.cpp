#include "sim_autopilot.h"

#include "vector_math.h"

#include <algorithm>
#include <cmath>

namespace volmar_world {
namespace {

// Heading loop: bank per degree of heading error. At 230 m/s the turn follows the error with a
// time constant V / (g K) of about 12 s; with the roll loop's 3 s the pair is critically damped.
constexpr double kBankPerHeadingDeg = 2.0;
// Roll loop: aileron (1 = full right roll) per degree of bank error and per degree/s of roll.
constexpr double kAileronPerBankDeg = 0.04;
constexpr double kAileronPerRollRate = 0.08;
constexpr double kAileronLimit = 0.6;
// Altitude loop: vertical speed per metre of altitude error (a 10 s capture).
constexpr double kClimbPerMetre = 0.1;
// Vertical-speed loop: pitch per m/s of error, and its integral (the pitch of level flight,
// which grows in a turn as the lift is tilted).
constexpr double kPitchPerClimb = 0.3;
constexpr double kPitchIntegralPerClimb = 0.08;
constexpr double kPitchRefLimitDeg = 15.0;
// Pitch loop: elevator (1 = full nose up) per degree of pitch error, per degree/s of pitch
// rate, and its integral (the elevator the trim would otherwise take), within its authority
// limits. The command is surface travel up to a dynamic pressure of kGainFullQPa times the
// static pressure ratio; above it the command is scaled down as 1/q, so that a degree of pitch
// error asks for the same pitching moment. The servo's travel is that surface travel over the
// elevator's gearing (the autopilot knows its own aircraft), within the servo's full travel.
constexpr double kGainFullQPa = 7000.0;
constexpr double kElevatorPerPitchDeg = 0.06;
constexpr double kElevatorPerPitchRate = 0.15;
constexpr double kElevatorIntegral = 0.03;
constexpr double kElevatorUpLimit = 0.8;
constexpr double kElevatorDownLimit = 0.5;
constexpr double kMinElevatorGearing = 0.05;   // below any ratio the changer gives

}  // namespace

void SimAutopilot::set_master(bool on) {
    master_ = on;
    if (!on) lateral_engaged_ = vertical_engaged_ = false;
}

void SimAutopilot::toggle_altitude_hold() { set_altitude_hold(!altitude_hold_); }

void SimAutopilot::set_altitude_hold(bool on) {
    if (on && !altitude_hold_ && !altitude_selected_) capture_altitude_ = true;
    altitude_hold_ = on;
}

void SimAutopilot::set_heading_bug(double deg) {
    if (std::isfinite(deg)) heading_bug_deg_ = wrap360(deg);
}

void SimAutopilot::step_max_bank(int direction) {
    max_bank_deg_ = std::clamp(max_bank_deg_ + direction * kMaxBankStepDeg, kMinMaxBankDeg, kMaxMaxBankDeg);
}

SimAutopilotOutputs SimAutopilot::step(const SimAutopilotInputs& in, double dt_s) {
    SimAutopilotOutputs out;
    if (!master_ || in.on_ground || !(dt_s > 0.0)) {
        lateral_engaged_ = vertical_engaged_ = false;
        return out;
    }
    // Lateral: heading hold, or wings level.
    if (!lateral_engaged_) {
        lateral_engaged_ = true;
        bank_cmd_deg_ = in.bank_deg;
    }
    const double bank_target =
        heading_hold_ ? std::clamp(kBankPerHeadingDeg * wrap180(heading_bug_deg_ - in.heading_mag_deg), -max_bank_deg_, max_bank_deg_)
                      : 0.0;
    const double slew = kRollRateDegS * dt_s;
    bank_cmd_deg_ += std::clamp(bank_target - bank_cmd_deg_, -slew, slew);
    const double roll_right = kAileronPerBankDeg * (bank_cmd_deg_ - in.bank_deg) - kAileronPerRollRate * in.roll_rate_deg_s;
    out.lateral = true;
    out.aileron = -std::clamp(roll_right, -kAileronLimit, kAileronLimit);

    // Vertical: altitude hold only.
    if (!altitude_hold_) {
        vertical_engaged_ = false;
        return out;
    }
    if (capture_altitude_) {
        altitude_target_m_ = in.altitude_m;
        capture_altitude_ = false;
    }
    // Travel of the servo per unit of the loop's surface command (see kGainFullQPa).
    const double full_gain_q = kGainFullQPa * std::max(in.static_pressure_ratio, 0.0);
    const double gain_schedule = in.dynamic_pressure_pa > full_gain_q ? full_gain_q / in.dynamic_pressure_pa : 1.0;
    const double travel_per_command = gain_schedule / std::max(in.elevator_gearing, kMinElevatorGearing);
    if (!vertical_engaged_) {
        vertical_engaged_ = true;
        pitch_ref_deg_ = in.pitch_deg;
        elevator_trim_ = std::clamp(-in.elevator / travel_per_command, -kElevatorDownLimit, kElevatorUpLimit);
    }
    const double climb_cmd = std::clamp(kClimbPerMetre * (altitude_target_m_ - in.altitude_m), -kMaxClimbMs, kMaxClimbMs);
    const double climb_error = climb_cmd - in.vertical_speed_ms;
    pitch_ref_deg_ = std::clamp(pitch_ref_deg_ + kPitchIntegralPerClimb * climb_error * dt_s, -kPitchRefLimitDeg, kPitchRefLimitDeg);
    const double pitch_cmd = std::clamp(pitch_ref_deg_ + kPitchPerClimb * climb_error, -kPitchRefLimitDeg, kPitchRefLimitDeg);
    const double pitch_error = pitch_cmd - in.pitch_deg;
    elevator_trim_ = std::clamp(elevator_trim_ + kElevatorIntegral * pitch_error * dt_s, -kElevatorDownLimit, kElevatorUpLimit);
    const double nose_up = std::clamp(kElevatorPerPitchDeg * pitch_error - kElevatorPerPitchRate * in.pitch_rate_deg_s + elevator_trim_,
                                      -kElevatorDownLimit, kElevatorUpLimit);
    out.vertical = true;
    out.elevator = -std::clamp(nose_up * travel_per_command, -1.0, 1.0);
    return out;
}

void SimAutopilot::save(double o[kStateSize]) const {
    o[0] = master_; o[1] = heading_hold_; o[2] = altitude_hold_; o[3] = altitude_selected_;
    o[4] = heading_bug_deg_; o[5] = altitude_target_m_; o[6] = max_bank_deg_; o[7] = bank_cmd_deg_;
    o[8] = pitch_ref_deg_; o[9] = elevator_trim_; o[10] = (lateral_engaged_ ? 1 : 0) + (vertical_engaged_ ? 2 : 0) + (capture_altitude_ ? 4 : 0);
}

void SimAutopilot::restore(const double s[kStateSize]) {
    master_ = s[0] != 0.0; heading_hold_ = s[1] != 0.0; altitude_hold_ = s[2] != 0.0; altitude_selected_ = s[3] != 0.0;
    heading_bug_deg_ = std::isfinite(s[4]) ? wrap360(s[4]) : 0.0;
    altitude_target_m_ = std::isfinite(s[5]) ? s[5] : 0.0;
    max_bank_deg_ = std::isfinite(s[6]) ? std::clamp(s[6], kMinMaxBankDeg, kMaxMaxBankDeg) : kDefaultMaxBankDeg;
    bank_cmd_deg_ = std::isfinite(s[7]) ? std::clamp(s[7], -kMaxMaxBankDeg, kMaxMaxBankDeg) : 0.0;
    pitch_ref_deg_ = std::isfinite(s[8]) ? std::clamp(s[8], -kPitchRefLimitDeg, kPitchRefLimitDeg) : 0.0;
    elevator_trim_ = std::isfinite(s[9]) ? std::clamp(s[9], -kElevatorDownLimit, kElevatorUpLimit) : 0.0;
    const int flags = std::isfinite(s[10]) ? static_cast<int>(std::clamp(s[10], 0.0, 7.0)) : 0;
    lateral_engaged_ = flags & 1;
    vertical_engaged_ = flags & 2;
    capture_altitude_ = flags & 4;
}

}  // namespace volmar_world
