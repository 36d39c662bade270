/*
 * Converts between Euler degrees and unit quaternions, and blends and compares rotations. The
 * trigonometry runs in radians, so degrees are converted on the way in and out.
 */
#include "engine/math.h"

#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. Values within 1e-4 of 360
  // snap to 0.
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0;
  return d;
}

Quat axisAngle(float ax, float ay, float az, float degrees) {
  // Quaternions hold half the angle: 90 degrees about y gives y = w = 0.7071.
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}
}  // namespace

Quat Quat::euler(const Vec3& d) {
  return axisAngle(0, 1, 0, d.y) * axisAngle(1, 0, 0, d.x) * axisAngle(0, 0, 1, d.z);
}

Vec3 Quat::toEuler() const {
  // Inverse of euler(): q = Ry * Rx * Rz.
  const float sinX = 2.f * (w * x - y * z);
  float ex, ey, ez;
  // Near ±90 degrees about x, the y and z turns share one axis, so z is set to 0 and y carries the
  // whole turn.
  if (std::fabs(sinX) >= 0.9999f) {
    ex = std::copysign(90.f, sinX);
    ey = std::atan2(2.f * (w * y - x * z), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
  }
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat Quat::slerp(const Quat& a, const Quat& bIn, float t) {
  t = std::clamp(t, 0.f, 1.f);
  Quat b = bIn;
  float cosHalf = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (cosHalf < 0) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosHalf = -cosHalf;
  }
  float wa, wb;
  // For nearly equal rotations s approaches zero, so linear weights avoid the division;
  // normalising below restores unit length.
  if (cosHalf > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    const float half = std::acos(cosHalf);
    const float s = std::sin(half);
    wa = std::sin((1 - t) * half) / s;
    wb = std::sin(t * half) / s;
  }
  Quat r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

float Quat::angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The min() keeps rounding above 1
  // from making acos return NaN.
  const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.f * std::acos(std::min(d, 1.f)) * kRadToDeg;
}

}  // namespace engine
