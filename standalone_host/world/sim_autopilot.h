// The simulator's own autopilot, the one a crew engages from the simulator's panel and that the
// inertial unit steers by setting its heading bug (event 66042, a whole number of magnetic
// degrees). It is a plain, well-damped heading and altitude controller of the world, not the
// aircraft's own autopilot of the gauge module:
//   master         nothing acts while it is off; switching it off lets go of the controls
//   heading hold   turns to the heading bug with the bank held within the bank limit
//                  (5 .. 30 degrees in steps of 5, 25 at start), the bank changing at most
//                  kRollRateDegS; otherwise, master on, it holds the wings level
//   altitude hold  climbs or descends to the selected altitude at most kMaxClimbMs and holds it;
//                  engaged without a selected altitude it holds the altitude it was engaged at
// Every step (kStepS) the world hands it the aircraft's attitude, rates, altitude and vertical
// speed, and the dynamic pressure, static pressure ratio and elevator gearing its pitch gains
// are scheduled with; it returns the aileron and elevator positions in the host's signs (aileron positive
// rolls left, elevator negative pitches up), which replace the crew's while the channel acts.
// Engaging is bumpless: the integrators start from the controls as the crew left them.
//
// What it models, as a simulator's default autopilot: heading select, altitude select and
// hold, a bank limit. Not modelled: the navigation, approach, vertical-speed and speed modes,
// the flight director, the yaw damper (the airframe's own directional stability is enough).
#pragma once

namespace volmar_world {

struct SimAutopilotInputs {
    double heading_mag_deg = 0.0;
    double bank_deg = 0.0;        // positive right wing down
    double pitch_deg = 0.0;       // positive nose up
    double roll_rate_deg_s = 0.0;
    double pitch_rate_deg_s = 0.0;
    double altitude_m = 0.0;
    double vertical_speed_ms = 0.0;
    bool on_ground = false;
    double aileron = 0.0;         // the crew's positions, for a bumpless engagement
    double elevator = 0.0;
    double dynamic_pressure_pa = 0.0;     // the pitch gains are scheduled with it
    double static_pressure_ratio = 1.0;   // p / p0
    double elevator_gearing = 1.0;        // surface travel per servo travel (the world's ratio changer)
};

struct SimAutopilotOutputs {
    bool lateral = false;         // the aileron is the autopilot's
    bool vertical = false;        // the elevator is the autopilot's
    double aileron = 0.0;
    double elevator = 0.0;
};

class SimAutopilot {
public:
    static constexpr double kDefaultMaxBankDeg = 25.0;
    static constexpr double kMaxBankStepDeg = 5.0;
    static constexpr double kMinMaxBankDeg = 5.0;
    static constexpr double kMaxMaxBankDeg = 30.0;
    static constexpr double kRollRateDegS = 3.0;     // bank command slew, a passenger-comfort roll
    static constexpr double kMaxClimbMs = 10.0;      // about 2000 ft/min

    // Panel commands.
    void set_master(bool on);
    void toggle_master() { set_master(!master_); }
    void toggle_heading_hold() { heading_hold_ = !heading_hold_; }
    void set_heading_hold(bool on) { heading_hold_ = on; }
    void toggle_altitude_hold();
    void set_altitude_hold(bool on);
    void set_heading_bug(double deg);
    void set_altitude_target_m(double m) { altitude_target_m_ = m; altitude_selected_ = true; }
    void step_max_bank(int direction);

    bool master() const { return master_; }
    bool heading_hold() const { return heading_hold_; }
    bool altitude_hold() const { return altitude_hold_; }
    double heading_bug_deg() const { return heading_bug_deg_; }
    double altitude_target_m() const { return altitude_target_m_; }
    double max_bank_deg() const { return max_bank_deg_; }

    // One step of dt_s: the controls while engaged.
    SimAutopilotOutputs step(const SimAutopilotInputs& in, double dt_s);

    // Saved state: the panel and the integrators, in a fixed order.
    static constexpr int kStateSize = 11;
    void save(double out[kStateSize]) const;
    void restore(const double in[kStateSize]);

private:
    bool master_ = false;
    bool heading_hold_ = false;
    bool altitude_hold_ = false;
    bool altitude_selected_ = false;
    bool lateral_engaged_ = false, vertical_engaged_ = false;
    double heading_bug_deg_ = 0.0;
    double altitude_target_m_ = 0.0;
    double max_bank_deg_ = kDefaultMaxBankDeg;
    double bank_cmd_deg_ = 0.0;
    double pitch_ref_deg_ = 0.0;     // outer-loop integrator: pitch for level flight
    double elevator_trim_ = 0.0;     // inner-loop integrator: elevator for the commanded pitch
    bool capture_altitude_ = false;  // engaged without a selection: take the present altitude
};

}  // namespace volmar_world
