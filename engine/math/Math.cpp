#include "engine/math/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

// A plain static_cast of an out-of-range float to int is undefined behaviour.
int SaturateToInt(double value) {
  // NaN fails both comparisons below, so it has to be caught before the cast.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  // The cast truncates toward zero; the callers pass values that are already whole, so nothing is
  // lost.
  return static_cast<int>(value);
}

// Below this cosine of the pitch the yaw and roll axes coincide (gimbal lock).
constexpr float GIMBAL_COS_EPSILON = 1e-4f;

}  // namespace

// ---- Scalars ----------------------------------------------------------------

float Clamp(float value, float min, float max) {
  // The lower bound is tested first, so it wins if the bounds are swapped: Clamp(5, 10, 0) gives
  // 10. NaN fails both tests and comes back as NaN.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  // Also works for a descending range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself, not a computed sum, makes repeated steps land exactly and stop there.
  // A negative maxDelta fails this test and steps away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// The relative part dominates for large operands (about 0.001 at 1000); the fixed floor of eight
// epsilons takes over near zero, where a purely relative tolerance would shrink to nothing.
bool Approximately(float a, float b) {
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::epsilon() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float Repeat(float t, float length) {
  // Written as a negated test so that a NaN length also returns 0.
  if (!(length > 0.0f)) return 0.0f;
  // floor, unlike truncation, carries negative values up into the range: Repeat(-1, 360) is -1 -
  // (-1 * 360) = 359.
  float r = t - std::floor(t / length) * length;
  // A tiny negative t rounds up to exactly length; the half-open range wants 0.
  if (r >= length) return 0.0f;
  return std::max(r, 0.0f);
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  t = Repeat(t, length * 2.0f);
  // A triangle wave of period 2 * length. With length 3, t = 4 stays 4 after wrapping and gives 3
  // - |4 - 3| = 2, on the way back down.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which the next line
  // turns into -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 reads 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach, target is returned as the caller wrote it, which may be a full turn away from
  // current: from 350 to 10 with a step of 30 gives 10, while a step of 5 gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Atan2Deg(float y, float x) { return std::atan2(y, x) * RAD2DEG; }

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

int RoundToInt(float value) {
  double v = value;
  double lower = std::floor(v);
  double diff = v - lower;
  double rounded;
  // Halves go to the even neighbour: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and becomes 4,
  // -2.5 has lower -3 and becomes -2. An infinity makes diff NaN and falls to the last branch,
  // which keeps it infinite for SaturateToInt.
  if (diff > 0.5)
    rounded = lower + 1.0;
  else if (diff < 0.5)
    rounded = lower;
  else
    rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  return SaturateToInt(rounded);
}

int FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }

int CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }

// The critically damped spring from Game Programming Gems 4, ch. 1.10.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of exp(-x); it stays between 0 and 1 for the positive x here, so a
  // long frame cannot make the spring blow up.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the speed by pulling the working target closer. From 0 toward 10 with maxSpeed 5 and
  // smoothTime 1, change is -5 and the spring aims at 5 for this step. An infinite maxSpeed leaves
  // it untouched.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The sides agree when the step has passed the real target, whichever direction it came from.
  // Snapping there and clearing the velocity prevents an overshoot.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

// ---- Vectors ----------------------------------------------------------------

Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 toTarget = target - current;
  float distance = Magnitude(toTarget);
  // The zero test matters when maxDelta is negative: the first test then fails even at the target,
  // and the division below would be 0 / 0.
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + toTarget / distance * maxDelta;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 toTarget = target - current;
  float distance = Magnitude(toTarget);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + toTarget / distance * maxDelta;
}

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
  float sqrLength = SqrMagnitude(v);
  // Comparing squares spares the square root for vectors already short enough.
  if (sqrLength <= maxLength * maxLength) return v;
  // sqrLength is above a square here, hence positive, so the division is defined. (6, 8) limited
  // to 5 becomes (3, 4).
  return v / std::sqrt(sqrLength) * std::max(maxLength, 0.0f);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float sqrLength = SqrMagnitude(v);
  if (sqrLength <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrLength) * std::max(maxLength, 0.0f);
}

// atan2 of |cross| and dot stays accurate for small angles, where acos does not.
float Angle(Vector2 from, Vector2 to) {
  if (Magnitude(from) <= VECTOR_EPSILON || Magnitude(to) <= VECTOR_EPSILON) return 0.0f;
  float cross = from.x * to.y - from.y * to.x;
  return std::atan2(std::fabs(cross), Dot(from, to)) * RAD2DEG;
}

float Angle(Vector3 from, Vector3 to) {
  if (Magnitude(from) <= VECTOR_EPSILON || Magnitude(to) <= VECTOR_EPSILON) return 0.0f;
  return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * RAD2DEG;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The cross product gives the turning side: from +z to +x about +y it points along +y, so the
  // result is +90. Parallel or opposite vectors have a zero cross product, which Sign counts as
  // positive.
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Project(Vector3 v, Vector3 onNormal) {
  float sqrLength = SqrMagnitude(onNormal);
  if (sqrLength < VECTOR_EPSILON * VECTOR_EPSILON) return Vector3(0.0f);
  // Dividing by the squared length means onNormal need not be a unit vector.
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 originalTarget = target;
  // Limited by length, not per component, so a speed limit does not bend the path toward the
  // target.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // A positive dot product means the output lies beyond the target as seen from current, the
  // vector form of the scalar overshoot test.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = Vector3(0.0f);
  }
  return output;
}

// ---- Rotations --------------------------------------------------------------

Quaternion AngleAxis(float degrees, Vector3 axis) {
  Vector3 unit = Normalized(axis);
  if (unit == Vector3(0.0f)) return QuaternionIdentity();
  // A quaternion stores half the angle: 90 degrees about y gives w and y both about 0.707.
  float half = Deg2Rad(degrees) * 0.5f;
  float s = std::sin(half);
  return Quaternion(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// For R = Ry * Rx * Rz the matrix entries give the angles directly:
// m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z (row, column).
Vector3 EulerAngles(Quaternion q) {
  // The matrix formulas below hold only for a unit quaternion.
  q = Normalized(q);
  float w = q.w, x = q.x, y = q.y, z = q.z;
  float m00 = 1.0f - 2.0f * (y * y + z * z);
  float m02 = 2.0f * (x * z + w * y);
  float m10 = 2.0f * (x * y + w * z);
  float m11 = 1.0f - 2.0f * (x * x + z * z);
  float m12 = 2.0f * (y * z - w * x);
  float m20 = 2.0f * (x * z - w * y);
  float m22 = 1.0f - 2.0f * (x * x + y * y);

  // m10 and m11 are cos x times sin z and cos z, so this root is |cos x|. Being non-negative, it
  // keeps the pitch within -90 to 90 before wrapping; a pitch of -30 then reads 330.
  float cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  float pitch = std::atan2(-m12, cosPitch);
  float yaw, roll;
  if (cosPitch > GIMBAL_COS_EPSILON) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Yaw and roll turn about the same axis here; put it all in the yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0.0f;
  }
  return Vector3(Repeat(Rad2Deg(pitch), 360.0f), Repeat(Rad2Deg(yaw), 360.0f), Repeat(Rad2Deg(roll), 360.0f));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = Normalized(from);
  Vector3 b = Normalized(to);
  if (a == Vector3(0.0f) || b == Vector3(0.0f)) return QuaternionIdentity();
  float cosAngle = Dot(a, b);
  // Near 180 degrees both 1 + cos and the cross product vanish, leaving the half-way form below
  // with no usable axis.
  if (cosAngle <= -1.0f + 1e-6f) {
    // Opposite directions: any perpendicular axis works; prefer turning about y.
    Vector3 axis = Cross(Right(), a);
    // Right() gives no axis when a itself lies along x; Up() is then perpendicular to it.
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Up(), a);
    return AngleAxis(180.0f, axis);
  }
  // Half-way quaternion: (1 + cos, a x b) normalised is the rotation from a to b.
  Vector3 axis = Cross(a, b);
  return Normalized(Quaternion(1.0f + cosAngle, axis.x, axis.y, axis.z));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (f == Vector3(0.0f)) return QuaternionIdentity();
  Vector3 right = Cross(up, f);
  // With up parallel to forward, or zero, there is no sideways direction to build the basis from.
  if (Magnitude(right) <= VECTOR_EPSILON) return FromToRotation(Forward(), f);
  right = Normalized(right);
  Vector3 trueUp = Cross(f, right);
  // The columns are where +x, +y and +z end up. trueUp is already unit length, as the cross
  // product of two perpendicular unit vectors.
  return Normalized(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosAngle = Dot(a, b);
  // q and -q are the same rotation; flipping one picks the arc of at most 180 degrees.
  if (cosAngle < 0.0f) {
    b = -b;
    cosAngle = -cosAngle;
  }
  // For nearly equal rotations sinAngle would be close to zero, so the blend is linear. This also
  // catches a dot product rounded just above 1, for which acos gives NaN.
  if (cosAngle > 1.0f - 1e-6f) return Normalized(a + (b - a) * t);
  float angle = std::acos(cosAngle);
  float sinAngle = std::sin(angle);
  return Normalized(a * (std::sin((1.0f - t) * angle) / sinAngle) + b * (std::sin(t * angle) / sinAngle));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = -b;
  // The weights are linear, so the turning speed varies slightly along the arc, unlike Slerp; in
  // exchange no trigonometry is needed.
  return Normalized(a * (1.0f - t) + b * t);
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Nlerp(a, b, t); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The fraction of the arc that maxDegrees covers: 30 out of 90 degrees gives t = 1/3. Clamping
  // to 1 stops at to.
  return SlerpUnclamped(from, to, Clamp01(maxDegrees / angle));
}

float Angle(Quaternion a, Quaternion b) {
  Quaternion delta = Inverse(a) * b;
  float vectorLength = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // The vector part and w are proportional to the sine and cosine of half the angle. The absolute
  // value makes q and -q count as equal, and atan2 uses only the ratio, so the inputs need not be
  // unit length.
  return 2.0f * std::atan2(vectorLength, std::fabs(delta.w)) * RAD2DEG;
}


// ---- Matrices ---------------------------------------------------------------

Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 m = glm::mat4_cast(Normalized(rotation));
  // glm matrices are indexed by column, so each scale factor stretches one rotated axis; that is
  // what makes the scale apply before the rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

// Taking the upper-left 3x3 part drops the translation column. The result keeps the matrix's
// scale, so a unit direction may not stay unit length.
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 direction) { return glm::mat3(m) * direction; }

// The matrix must be invertible; a zero scale in TRS, for one, makes it singular.
Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }

// ---- Text -------------------------------------------------------------------

std::string ToString(Vector2 v) { return fmt::format("({}, {})", v.x, v.y); }
std::string ToString(Vector3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
std::string ToString(Vector4 v) { return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w); }
// Prints w first, the same order as the constructor calls above.
std::string ToString(Quaternion q) { return fmt::format("(w {}, x {}, y {}, z {})", q.w, q.x, q.y, q.z); }

}  // namespace engine
