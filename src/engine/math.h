#pragma once
// Small value types for positions, rotations and colours. Angles are degrees
// at every public boundary; rotations are stored as unit quaternions.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
  static Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  // Fraction clamped to [0, 1], as callers pass unbounded elapsed ratios.
  static Color lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quat&, const Quat&) = default;

  // Euler angles in degrees, applied about Z, then X, then Y (the usual
  // convention for y-up scenes), so a single-axis angle round-trips.
  static Quat euler(const Vec3& degrees);
  Vec3 toEuler() const;  // each angle in [0, 360)
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Quat inverse() const { return {-x, -y, -z, w}; }
  // In the header so per-vertex loops inline it.
  Vec3 rotate(const Vec3& v) const {
    const Quat r = *this * Quat{v.x, v.y, v.z, 0} * inverse();
    return {r.x, r.y, r.z};
  }
  static Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
  static float angle(const Quat& a, const Quat& b);          // degrees between them
};

}  // namespace engine
