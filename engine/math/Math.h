#pragma once
// The engine's maths, and the only place glm is included.  Conventions: y up,
// +z forward, +x right; a yaw of 0 faces +z and a yaw of 90 faces +x; every
// angle in this API is in degrees.  Euler angles apply roll (z) first, then
// pitch (x), then yaw (y): Euler(x, y, z) == yaw * pitch * roll.
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <fmt/format.h>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <cmath>
#include <limits>
#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
/// A rotation; `q * v` rotates a vector, `a * b` applies b first, then a.
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr float FLOAT_INFINITY = std::numeric_limits<float>::infinity();
/// Below this length a vector counts as zero (it has no direction).
inline constexpr float VECTOR_EPSILON = 1e-5f;

constexpr float Deg2Rad(float degrees) { return degrees * DEG2RAD; }
constexpr float Rad2Deg(float radians) { return radians * RAD2DEG; }

inline Vector3 Vector3Zero() { return Vector3(0.0f, 0.0f, 0.0f); }
inline Vector3 Vector3One() { return Vector3(1.0f, 1.0f, 1.0f); }
inline Vector3 Up() { return Vector3(0.0f, 1.0f, 0.0f); }
inline Vector3 Down() { return Vector3(0.0f, -1.0f, 0.0f); }
inline Vector3 Forward() { return Vector3(0.0f, 0.0f, 1.0f); }
inline Vector3 Back() { return Vector3(0.0f, 0.0f, -1.0f); }
inline Vector3 Right() { return Vector3(1.0f, 0.0f, 0.0f); }
inline Vector3 Left() { return Vector3(-1.0f, 0.0f, 0.0f); }
inline Quaternion QuaternionIdentity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
inline Matrix4x4 Matrix4x4Identity() { return Matrix4x4(1.0f); }

// ---- Scalars ----------------------------------------------------------------

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Steps current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// Equal within a tolerance scaled to the operands' size.
bool Approximately(float a, float b);
/// t wrapped into [0, length); 0 for a non-positive length.
float Repeat(float t, float length);
/// t bounced back and forth within [0, length].
float PingPong(float t, float length);
/// The shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerp that turns the short way round the circle.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
/// atan2 in degrees, in (-180, 180].  The yaw of a direction d is Atan2Deg(d.x, d.z).
float Atan2Deg(float y, float x);
/// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);
/// Rounds to the nearest integer, halves to even; out-of-range values saturate, NaN gives 0.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
/// Critically damped approach to target; velocity carries state between calls.
/// A non-positive deltaTime leaves current and velocity unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = FLOAT_INFINITY);

// ---- Vectors ----------------------------------------------------------------

// The small ones are inline: they run in every fighter's every frame.
inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b);
inline float Magnitude(Vector2 v) { return std::sqrt(Dot(v, v)); }
inline float Magnitude(Vector3 v) { return std::sqrt(Dot(v, v)); }
inline float SqrMagnitude(Vector2 v) { return Dot(v, v); }
inline float SqrMagnitude(Vector3 v) { return Dot(v, v); }
inline float Distance(Vector2 a, Vector2 b) { return Magnitude(a - b); }
inline float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
/// Unit length, or zero for a (near-)zero vector.
inline Vector2 Normalized(Vector2 v) {
  float length = Magnitude(v);
  return length > VECTOR_EPSILON ? v / length : Vector2(0.0f);
}
inline Vector3 Normalized(Vector3 v) {
  float length = Magnitude(v);
  return length > VECTOR_EPSILON ? v / length : Vector3(0.0f);
}
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
/// Steps current toward target by at most maxDelta in distance, never past it.
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector2 ClampMagnitude(Vector2 v, float maxLength);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
/// Unsigned angle in degrees, in [0, 180]; 0 if either vector is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
/// Angle(from, to), signed so that AngleAxis(result, axis) turns from toward to.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector2 Scale(Vector2 a, Vector2 b);
inline Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = FLOAT_INFINITY);

// ---- Rotations --------------------------------------------------------------

/// Rotation by z degrees about z, then x about x, then y about y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
/// The Euler angles of q, each in [0, 360).  At ±90 pitch the roll reads 0.
Vector3 EulerAngles(Quaternion q);
/// Identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Faces forward with the top toward up.  Identity for a zero forward; when
/// forward is parallel to up, the shortest turn from +z to forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
/// The shortest rotation taking the direction from to the direction to.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Spherical interpolation along the short arc, t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
/// Normalised linear interpolation along the short arc, t clamped to [0, 1].
Quaternion Nlerp(Quaternion a, Quaternion b, float t);
Quaternion Lerp(Quaternion a, Quaternion b, float t);
/// Turns from toward to by at most maxDegrees (a negative step stays at from).
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
/// The angle in degrees of the rotation between a and b, in [0, 180].
float Angle(Quaternion a, Quaternion b);
inline float Dot(Quaternion a, Quaternion b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
inline Quaternion Inverse(Quaternion q) {
  float sqrLength = Dot(q, q);
  if (!(sqrLength > 0.0f)) return QuaternionIdentity();
  return Quaternion(q.w / sqrLength, -q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength);
}
/// Unit length, or identity for a zero quaternion.
inline Quaternion Normalized(Quaternion q) {
  float length = std::sqrt(Dot(q, q));
  if (!(length > 0.0f)) return QuaternionIdentity();
  return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

// ---- Matrices ---------------------------------------------------------------

/// Translation * rotation * scale: scales first, then rotates, then moves.
Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
// The products below are glm's, with the four rows side by side: the same
// operations in the same order, so the same bits, at a quarter of the steps.
#if defined(__SSE__)
namespace detail {
/// Column k of m times v's component k.
inline __m128 ColumnTimes(const Matrix4x4& m, int k, float v) {
  return _mm_mul_ps(_mm_loadu_ps(&m[k][0]), _mm_set1_ps(v));
}
}  // namespace detail
#endif

/// Transforms a point, with the projective divide when w is not 1.
/// (Inline: every composed world position is one.)
inline Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 point) {
#if defined(__SSE__)
  // glm sums (m0 x + m1 y) + (m2 z + m3 1).
  const __m128 a = _mm_add_ps(detail::ColumnTimes(m, 0, point.x), detail::ColumnTimes(m, 1, point.y));
  const __m128 b = _mm_add_ps(detail::ColumnTimes(m, 2, point.z), detail::ColumnTimes(m, 3, 1.0f));
  Vector4 p;
  _mm_storeu_ps(&p.x, _mm_add_ps(a, b));
#else
  const Vector4 p = m * Vector4(point, 1.0f);
#endif
  if (p.w == 1.0f || p.w == 0.0f) return Vector3(p);
  return Vector3(p) / p.w;
}
/// One column of the product m * b, b's column being `column`: glm's
/// m0 c0 + m1 c1 + m2 c2 + m3 c3, summed from the left.
inline Vector4 MultiplyColumn(const Matrix4x4& m, Vector4 column) {
#if defined(__SSE__)
  __m128 sum = _mm_add_ps(detail::ColumnTimes(m, 0, column.x), detail::ColumnTimes(m, 1, column.y));
  sum = _mm_add_ps(sum, detail::ColumnTimes(m, 2, column.z));
  sum = _mm_add_ps(sum, detail::ColumnTimes(m, 3, column.w));
  Vector4 out;
  _mm_storeu_ps(&out.x, sum);
  return out;
#else
  return m[0] * column[0] + m[1] * column[1] + m[2] * column[2] + m[3] * column[3];
#endif
}
/// glm's a * b, a column at a time.
inline Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b) {
  return Matrix4x4(MultiplyColumn(a, b[0]), MultiplyColumn(a, b[1]), MultiplyColumn(a, b[2]),
                   MultiplyColumn(a, b[3]));
}
/// Transforms a point by the affine part only (faster; no divide).
inline Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 point) { return Vector3(m * Vector4(point, 1.0f)); }
/// Transforms a direction: rotation and scale, no translation.
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 direction);
Matrix4x4 Inverse(const Matrix4x4& m);

// ---- Text -------------------------------------------------------------------

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(Vector4 v);
std::string ToString(Quaternion q);

}  // namespace engine

// So vectors and rotations can go straight into engine::Format and the log.
template <>
struct fmt::formatter<engine::Vector2> : fmt::formatter<std::string> {
  template <class Context>
  auto format(engine::Vector2 v, Context& ctx) const {
    return fmt::formatter<std::string>::format(engine::ToString(v), ctx);
  }
};
template <>
struct fmt::formatter<engine::Vector3> : fmt::formatter<std::string> {
  template <class Context>
  auto format(engine::Vector3 v, Context& ctx) const {
    return fmt::formatter<std::string>::format(engine::ToString(v), ctx);
  }
};
template <>
struct fmt::formatter<engine::Vector4> : fmt::formatter<std::string> {
  template <class Context>
  auto format(engine::Vector4 v, Context& ctx) const {
    return fmt::formatter<std::string>::format(engine::ToString(v), ctx);
  }
};
template <>
struct fmt::formatter<engine::Quaternion> : fmt::formatter<std::string> {
  template <class Context>
  auto format(engine::Quaternion q, Context& ctx) const {
    return fmt::formatter<std::string>::format(engine::ToString(q), ctx);
  }
};
