// Inputs of the radio sets that the NV computer defines: its tuning outputs and the geodesic
// helpers. Weak definitions stand in while the NV computer is not linked in.
#pragma once

extern double nv_tune_nav_mhz;       // nav_computer/nv_computer: VOR/DME frequency, -1 when none
extern double nv_tune_rsbn_channel;  // nav_computer/nv_computer: RSBN channel, -1 when none

// nav_computer/packed_coordinate: initial great-circle course (0..360) and distance (m).
double gc_course(double lat1, double lon1, double lat2, double lon2);
double gc_distance(double lat1, double lon1, double lat2, double lon2);
