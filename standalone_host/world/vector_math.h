// Small vector, quaternion and direction-cosine helpers of the rigid-body model.
#pragma once

#include <cmath>

namespace volmar_world {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return a * s; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { a = a + b; return a; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double norm(Vec3 a) { return std::sqrt(dot(a, a)); }

// Rotation body -> local north-east-down, as a unit quaternion (w, x, y, z).
struct Quat {
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};

struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Vec3 transpose_times(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
};

// Direction cosines body -> NED of the quaternion.
inline Mat3 body_to_ned(const Quat& q) {
    Mat3 c;
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    c.m[0][0] = 1 - 2 * (y * y + z * z);
    c.m[0][1] = 2 * (x * y - w * z);
    c.m[0][2] = 2 * (x * z + w * y);
    c.m[1][0] = 2 * (x * y + w * z);
    c.m[1][1] = 1 - 2 * (x * x + z * z);
    c.m[1][2] = 2 * (y * z - w * x);
    c.m[2][0] = 2 * (x * z - w * y);
    c.m[2][1] = 2 * (y * z + w * x);
    c.m[2][2] = 1 - 2 * (x * x + y * y);
    return c;
}

// Quaternion of the Euler angles heading psi, pitch theta, bank phi (aerospace 3-2-1 order,
// pitch up and right wing down positive).
inline Quat quat_from_euler(double psi, double theta, double phi) {
    const double cy = std::cos(psi / 2), sy = std::sin(psi / 2);
    const double cp = std::cos(theta / 2), sp = std::sin(theta / 2);
    const double cr = std::cos(phi / 2), sr = std::sin(phi / 2);
    return {cr * cp * cy + sr * sp * sy, sr * cp * cy - cr * sp * sy, cr * sp * cy + sr * cp * sy,
            cr * cp * sy - sr * sp * cy};
}

inline void euler_from_dcm(const Mat3& c, double& psi, double& theta, double& phi) {
    const double s = -c.m[2][0];
    theta = std::asin(s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s));
    phi = std::atan2(c.m[2][1], c.m[2][2]);
    psi = std::atan2(c.m[1][0], c.m[0][0]);
}

// Angles in degrees brought into 0 .. 360 and into -180 .. 180 (180 itself, not -180).
inline double wrap360(double deg) {
    deg = std::fmod(deg, 360.0);
    return deg < 0.0 ? deg + 360.0 : deg;
}
inline double wrap180(double deg) {
    deg = std::remainder(deg, 360.0);
    return deg <= -180.0 ? deg + 360.0 : deg;
}

inline Quat normalized(Quat q) {
    const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (n <= 0.0) return {};
    return {q.w / n, q.x / n, q.y / n, q.z / n};
}

}  // namespace volmar_world
