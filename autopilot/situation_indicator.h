// Horizontal situation indicators PNP: the left (gauge PNP_L, gyro unit 1 and VOR/ILS receiver
// 1) and the right (gauge PNP_P, gyro unit 2's heading, gyro unit 3's flags, receiver 2). The
// compass card and course needle servos, the deviation bars, flags, TO/FROM indices, shutters,
// the desired-track and range digits, and the heading-select errors that the autopilot's
// heading mode flies (left: main set, right: backup set). The left indicator is also drawn in
// the virtual cockpit through the named variables pnp_l_*.
//
// Step:   start routine 15 (pnp_start), tick step 20 (pnp_update: the whole computation and the
//         named variables).
// Reads:  ikv_power, ikv_operating, ikv_attitude_ready, ikv_valid, ikv_heading, voted_heading,
//         mag_heading1 (references/gyro_units, step 15); azs36_ikv72_kurs_1/3 (core/
//         switch_states); bus36_main, bus36_backup (core/power_supply, step 4); hsi_source,
//         hsi_course_dev, hsi_glide_dev, vor_valid, loc_tuned, gs_flag, nav_course, kmp1/2_power
//         (radio_nav, step 11); sens_nav_flags_1/2 (bridge/sensor_layer, step 3); nav_steer_*
//         (radio_nav/nav_link); nv_route, nv_dep_aerodrome, nv_dest_aerodrome, nv_near_dep,
//         nv_near_dest, nv_aerodrome_zone, nv_approach, nv_landing_dir (nav_computer, step 16);
//         diss_drift (systems/air_data, previous frame); heading_knob_mode (autopilot/
//         mode_logic, step 7); heading_knob (autopilot/control_panels).
// Writes: the variables below; heading_knob (held at 0 outside the heading-knob mode); the
//         course set of receivers 1 and 2 from the gauges' areas (nav_course, host events
//         65716/65717); the named variables pnp_l_*; the gauges PNP_L, PNP_P.
#pragma once

#include <cstdint>

// One indicator's state (index 1 left, 2 right).
struct Pnp {
    double heading_source;  // heading the card follows, deg
    double card;            // compass card angle, deg 0..360
    double track;           // desired track shown by the digits (ZPU), deg
    double needle;          // course needle angle, deg 0..360
    double needle_rel;      // needle - card
    double course;          // selected-course pointer (ZK), deg
    double course_bar;      // deviation bars
    double glide_bar;
    double drift;           // drift angle, deg
    double range_km;        // range shown, 0..999
    double heading_error;   // heading-select error for the autopilot, ±180
    int32_t heading_flag;   // 1 = flag in view
    int32_t course_flag;
    int32_t glide_flag;
    int32_t to_index;       // TO / FROM indices visible
    int32_t from_index;
    int32_t shutter_left;   // 1 = closed
    int32_t shutter_right;
};

extern int32_t pnp_power[3];  // situation indicators 1 (left) and 2 (right) supplied
extern Pnp pnp[3];
// The heading-select errors the autopilot reads: [1] main set, [2] backup set.
extern double pnp_heading_error[3];

// The drift angle drawn: limited to ±20, less 90.
inline constexpr double pnp_drift_limit_deg = 20;
// The deviation bars drawn, limited to ±52.
inline constexpr double pnp_bar_limit = 52;

// Start routine 15: the named variables created; the cards at rest.
void pnp_start();
// Tick step 20.
void pnp_update();

// What an indicator's elements and named variables show.
namespace pnp_view {
double zpu_drum(const Pnp& p, int drum);    // the track's drums, lowest first (0..1000 each)
double range_drum(const Pnp& p, int drum);  // the range's drums
double bar_rotation(const Pnp& p);          // course bar rotation
double index_to(const Pnp& p);              // TO and FROM index angles
double index_from(const Pnp& p);
double course_bar(const Pnp& p);            // bar offsets, limited to ±52
double glide_bar(const Pnp& p);
double card(const Pnp& p);
double course_pointer(const Pnp& p);
double needle(const Pnp& p);
double drift(const Pnp& p);
}  // namespace pnp_view

// An angle brought into 0..360: 360.0 stays 360, only values above it are reduced.
double pnp_wrap360(double deg);
