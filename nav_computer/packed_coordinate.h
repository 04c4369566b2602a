// Packed coordinates and the geodesic helpers of the navigation computer (also used by RSBN).
// A latitude or longitude is packed as a signed 32-bit integer, whole degrees × 1000 + minutes
// in tenths (55°45.2' is 55452; 33°10.0' south is −33100). All angles are degrees, distances
// metres.
#pragma once

#include <cstdint>

// Degrees as the packed form: minutes rounded half up at the tenth of a minute, carrying into
// the degrees at 60', the sign of the angle kept. Not finite: 0.
int32_t degrees_to_packed(double deg);
// The packed form as degrees.
double packed_to_degrees(int32_t packed);

// Adds or subtracts 360 once: into 0..360, and into ±180.
double nv_norm360(double deg);
double nv_norm180(double deg);

// Initial great-circle course from point 1 to point 2, 0..360. A longitude difference across
// the date line is taken the short way round (normalised to ±180); an exactly zero difference is
// replaced by 1e-17 and the intermediate held within ±1e16, so nothing divides by zero.
// Coincident points give 90 (east): callers that can meet a zero-length leg keep their own
// course instead.
double gc_course(double lat1, double lon1, double lat2, double lon2);
// Great-circle distance in metres on the NV's Earth (circumference 40 075 km, shortened by
// 0.1697 % sin² of the first latitude); never negative, acos argument held within ±1, exactly 0
// for coincident points.
double gc_distance(double lat1, double lon1, double lat2, double lon2);
// The point reached from point 1 along `course` after `dist_m`. asin arguments are held within
// ±1; with the destination on a pole the longitude stays lon1.
double gc_dest_lat(double lat1, double lon1, double course, double dist_m);
double gc_dest_lon(double lat1, double lon1, double course, double dist_m);

// The Earth-shape factor 1 + 0.001697·sin²φ that scales dead-reckoned distances.
double nv_distance_factor(double lat_deg);
