#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Format.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

// Bounds the distance between two vectors, and also serves as the allowed error for plain numbers.
constexpr float TOLERANCE = 1e-4f;
// Rotations are compared by the angle between them, in degrees.
constexpr float ANGLE_TOLERANCE = 0.01f;

::testing::AssertionResult VectorsNear(const char* aText, const char* bText, Vector3 a, Vector3 b) {
  if (Distance(a, b) <= TOLERANCE) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aText << " = " << ToString(a) << " but " << bText << " = "
                                       << ToString(b);
}

::testing::AssertionResult SameRotation(const char* aText, const char* bText, Quaternion a, Quaternion b) {
  // Comparing by angle rather than by component lets q and -q pass as equal, since both describe
  // the same rotation.
  if (Angle(a, b) <= ANGLE_TOLERANCE) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aText << " = " << ToString(a) << " but " << bText << " = "
                                       << ToString(b) << " (" << Angle(a, b) << " degrees apart)";
}

::testing::AssertionResult SameAngles(const char* aText, const char* bText, Vector3 a, Vector3 b) {
  // Each axis is compared the short way round, so 359.999 and 0 count as equal. A caller that
  // cares about the range itself has to check it separately.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(DeltaAngle(a[i], b[i])) > ANGLE_TOLERANCE)
      return ::testing::AssertionFailure() << aText << " = " << ToString(a) << " but " << bText << " = "
                                           << ToString(b);
  return ::testing::AssertionSuccess();
}

// The predicate form hands each helper the source text of both arguments as well as their values,
// which is where the names in the failure messages come from.
#define EXPECT_VEC_NEAR(a, b) EXPECT_PRED_FORMAT2(VectorsNear, a, b)
#define EXPECT_SAME_ROTATION(a, b) EXPECT_PRED_FORMAT2(SameRotation, a, b)
#define EXPECT_SAME_ANGLES(a, b) EXPECT_PRED_FORMAT2(SameAngles, a, b)

// Textbook right-handed rotation matrices, written out independently of the
// quaternion code, to pin the axis conventions.
Vector3 RotateX(float degrees, Vector3 v) {
  // Positive degrees turn +z toward -y: at 90, (0, 0, 1) gives y = -s * 1 = -1 and z = c * 1 = 0.
  float c = std::cos(Deg2Rad(degrees)), s = std::sin(Deg2Rad(degrees));
  return Vector3(v.x, c * v.y - s * v.z, s * v.y + c * v.z);
}
Vector3 RotateY(float degrees, Vector3 v) {
  // Positive degrees turn +z toward +x: at 90, (0, 0, 1) gives x = s * 1 = 1. The sign of s is
  // mirrored compared with the other two axes.
  float c = std::cos(Deg2Rad(degrees)), s = std::sin(Deg2Rad(degrees));
  return Vector3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
}
Vector3 RotateZ(float degrees, Vector3 v) {
  // Positive degrees turn +x toward +y: at 90, (1, 0, 0) gives y = s * 1 = 1.
  float c = std::cos(Deg2Rad(degrees)), s = std::sin(Deg2Rad(degrees));
  return Vector3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

}  // namespace

// ---- Rotations --------------------------------------------------------------

TEST(MathRotation, EulerTurnsTheBasisTheAgreedWay) {
  struct Case {
    Vector3 euler, input, expected;
  };
  const std::vector<Case> cases = {
      {{0, 90, 0}, Forward(), Right()},     // yaw 90 faces +x
      {{0, -90, 0}, Forward(), Left()},
      {{0, 180, 0}, Forward(), Back()},
      {{90, 0, 0}, Forward(), Down()},      // pitch turns +z toward -y
      {{90, 0, 0}, Up(), Forward()},
      {{0, 0, 90}, Right(), Up()},          // roll turns +x toward +y
      {{0, 0, 90}, Up(), Left()},
      {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.euler));
    // The quaternion acts from the left on the vector, the order used throughout these tests.
    EXPECT_VEC_NEAR(Euler(c.euler) * c.input, c.expected);
  }
}

TEST(MathRotation, EulerAppliesRollThenPitchThenYaw) {
  Quaternion q = Euler(10, 20, 30);
  Vector3 v(0.3f, -1.2f, 2.5f);
  // The innermost call acts first, so this reads roll 30, pitch 10, yaw 20. The quaternion product
  // below says the same thing from right to left.
  EXPECT_VEC_NEAR(q * v, RotateY(20, RotateX(10, RotateZ(30, v))));
  EXPECT_SAME_ROTATION(q, AngleAxis(20, Up()) * AngleAxis(10, Right()) * AngleAxis(30, Forward()));
  EXPECT_SAME_ROTATION(Euler(Vector3(10, 20, 30)), q);
  // The other orders give visibly different rotations, so the test above has teeth.
  EXPECT_GT(Angle(q, AngleAxis(30, Forward()) * AngleAxis(10, Right()) * AngleAxis(20, Up())), 1.0f);
}

TEST(MathRotation, EulerAnglesReadBackTheAnglesInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Pitch stays within 90 degrees of level here, so each rotation reads back as the angles that
  // made it, apart from full turns: -30 becomes 330, and 720 + 15 becomes 15.
  const std::vector<Case> cases = {
      {{30, 45, 60}, {30, 45, 60}},   {{0, 0, 0}, {0, 0, 0}},       {{10, 200, 350}, {10, 200, 350}},
      {{-30, 0, 0}, {330, 0, 0}},     {{0, -90, 0}, {0, 270, 0}},   {{0, 0, -45}, {0, 0, 315}},
      {{80, 10, 20}, {80, 10, 20}},   {{0, 720 + 15, 0}, {0, 15, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.in));
    Vector3 angles = EulerAngles(Euler(c.in));
    EXPECT_SAME_ANGLES(angles, c.out);
    // SameAngles accepts -30 for 330, so the range from 0 up to but not including 360 needs its
    // own check.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(angles[i], 0.0f);
      EXPECT_LT(angles[i], 360.0f);
    }
  }
}

TEST(MathRotation, EulerAnglesRebuildTheSameRotationEvenAtGimbalLock) {
  std::vector<Quaternion> rotations = {Euler(90, 30, 40), Euler(-90, 30, 40), Euler(89.99f, 10, 70)};
  {
    Engine eng;  // the random source belongs to an engine
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) rotations.push_back(Random::rotation());
  }

  for (const auto& q : rotations) {
    Vector3 angles = EulerAngles(q);
    SCOPED_TRACE(ToString(angles));
    EXPECT_SAME_ROTATION(Euler(angles), q);
    EXPECT_GE(angles.x, 0.0f);
    EXPECT_LT(angles.x, 360.0f);
  }
  EXPECT_SAME_ANGLES(EulerAngles(Euler(90, 30, 40)), Vector3(90, 350, 0));
}

TEST(MathRotation, LookRotationFacesTheDirection) {
  struct Case {
    Vector3 forward;
    float yaw;
  };
  const std::vector<Case> cases = {
      {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{0, 0, 1}, 0}, {{-3, 0, 0}, 270}, {{1, 0, 1}, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.forward));
    Quaternion q = LookRotation(c.forward);
    // The directions are level, so pitch and roll must come out as 0 and only the yaw differs.
    EXPECT_SAME_ANGLES(EulerAngles(q), Vector3(0, c.yaw, 0));
    // Passing x before z measures the angle from +z toward +x, which is the yaw. The result is
    // signed, so the table's 270 is first brought to -90.
    EXPECT_NEAR(Atan2Deg(c.forward.x, c.forward.z), DeltaAngle(0, c.yaw), TOLERANCE);
  }

  Vector3 slanted(1, 2, -3);
  EXPECT_VEC_NEAR(LookRotation(slanted) * Forward(), Normalized(slanted));
  EXPECT_NEAR(Dot(LookRotation(slanted) * Right(), Up()), 0.0f, TOLERANCE);  // stays level
  // The second argument says which way the top should point: facing +z with +x as up, the rotated
  // up axis lands on +x.
  EXPECT_VEC_NEAR(LookRotation(Forward(), Right()) * Up(), Right());
}

TEST(MathRotation, LookRotationDegenerateInputs) {
  // A zero direction gives nothing to face, so the result is no rotation at all.
  EXPECT_SAME_ROTATION(LookRotation(Vector3Zero()), QuaternionIdentity());
  // These directions are parallel to the usual up vector, which then can't say which way is
  // sideways. The rotation must still face the right way and keep its axes at unit length.
  for (Vector3 along : {Up(), Down() * 5.0f}) {
    SCOPED_TRACE(ToString(along));
    Quaternion q = LookRotation(along);
    EXPECT_VEC_NEAR(q * Forward(), Normalized(along));
    EXPECT_NEAR(Magnitude(q * Right()), 1.0f, TOLERANCE);
  }
  // Yaw and roll are free when looking straight down; this fixes the choice at 0 for both.
  EXPECT_SAME_ANGLES(EulerAngles(LookRotation(Down())), Vector3(90, 0, 0));
  EXPECT_VEC_NEAR(LookRotation(Right(), Vector3Zero()) * Forward(), Right());
}

TEST(MathRotation, FromToRotationTakesOneDirectionOntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  // Opposite directions such as forward and back can be joined by half turns about many axes, so
  // the checks below look at where the vector lands and how far it turned, not at the axis.
  const std::vector<Case> cases = {
      {Forward(), Right()}, {Forward(), Back()}, {Up(), Down()}, {Right(), Left()},
      {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)}, {Forward(), Forward() * 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.from) + " -> " + ToString(c.to));
    Quaternion q = FromToRotation(c.from, c.to);
    EXPECT_VEC_NEAR(q * Normalized(c.from), Normalized(c.to));
    // Turning by no more than the angle between the two directions shows there is no extra twist
    // about the target.
    EXPECT_NEAR(Angle(q, QuaternionIdentity()), Angle(c.from, c.to), ANGLE_TOLERANCE);
  }
  EXPECT_SAME_ROTATION(FromToRotation(Vector3Zero(), Up()), QuaternionIdentity());
}

TEST(MathRotation, InterpolationTakesTheShortArcAndClamps) {
  Quaternion a = QuaternionIdentity();
  Quaternion b = Euler(0, 90, 0);
  Quaternion bNegated = -b;  // the same rotation from the other half of the sphere
  // Lerp is overloaded for other types, so the cast picks the quaternion version and gives the
  // list a single function pointer type.
  for (auto interpolate : {&Slerp, &Nlerp, static_cast<Quaternion (*)(Quaternion, Quaternion, float)>(&Lerp)}) {
    EXPECT_SAME_ROTATION(interpolate(a, b, 0.5f), Euler(0, 45, 0));
    // Without flipping the sign, the blend would go the long way, 270 degrees backwards, and be at
    // yaw -135 halfway instead of 45.
    EXPECT_SAME_ROTATION(interpolate(a, bNegated, 0.5f), Euler(0, 45, 0));
    EXPECT_SAME_ROTATION(interpolate(a, b, 2.0f), b);
    EXPECT_SAME_ROTATION(interpolate(a, b, -1.0f), a);
    // The dot product of a quaternion with itself is its squared length, so this checks that the
    // blend stays normalized.
    EXPECT_NEAR(Dot(interpolate(a, b, 0.3f), interpolate(a, b, 0.3f)), 1.0f, TOLERANCE);
  }
  // Slerp turns at a constant rate; a quarter of the way is a quarter of the angle.
  EXPECT_SAME_ROTATION(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0));
  // Twice the 90 degree arc is 180; the clamped version above stops at b for the same 2.0.
  EXPECT_SAME_ROTATION(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0));
}

TEST(MathRotation, RotateTowardsStepsAndStopsAtTheTarget) {
  Quaternion from = QuaternionIdentity();
  Quaternion to = Euler(0, 90, 0);
  EXPECT_SAME_ROTATION(RotateTowards(from, to, 30), Euler(0, 30, 0));
  EXPECT_SAME_ROTATION(RotateTowards(from, to, 90), to);
  EXPECT_SAME_ROTATION(RotateTowards(from, to, 500), to);
  // A negative step doesn't turn away from the target; it stays at the start.
  EXPECT_SAME_ROTATION(RotateTowards(from, to, -10), from);
  EXPECT_SAME_ROTATION(RotateTowards(to, to, 5), to);
}

TEST(MathRotation, AngleAndInverse) {
  EXPECT_NEAR(Angle(QuaternionIdentity(), Euler(0, 90, 0)), 90.0f, ANGLE_TOLERANCE);
  // 10 and 350 are 20 degrees apart across zero, not 340.
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0f, ANGLE_TOLERANCE);
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 180, 0)), 180.0f, ANGLE_TOLERANCE);
  Quaternion q = Euler(10, 20, 30);
  EXPECT_NEAR(Angle(q, -q), 0.0f, ANGLE_TOLERANCE);
  EXPECT_NEAR(Angle(q, Euler(10, 20, 30.05f)), 0.05f, 0.002f);  // small angles stay accurate

  Vector3 v(4, -1, 2);
  EXPECT_VEC_NEAR(Inverse(q) * (q * v), v);
  EXPECT_SAME_ROTATION(Inverse(q) * q, QuaternionIdentity());
  // A zero quaternion has no inverse, since inverting divides by the squared length; identity is
  // the agreed answer.
  EXPECT_SAME_ROTATION(Inverse(Quaternion(0, 0, 0, 0)), QuaternionIdentity());
  // The axis gives only a direction, so its length of 4 must not change the angle. A zero axis
  // gives no direction and yields identity.
  EXPECT_SAME_ROTATION(AngleAxis(90, Up() * 4.0f), Euler(0, 90, 0));
  EXPECT_SAME_ROTATION(AngleAxis(90, Vector3Zero()), QuaternionIdentity());
}

// ---- Vectors ----------------------------------------------------------------

TEST(MathVector, MoveTowardsStopsAtTheTarget) {
  struct Case {
    Vector3 current, target;
    float maxDelta;
    Vector3 expected;
  };
  // The last row covers a slanted path: the distance is 5, so a step of 2.5 goes halfway, to (0,
  // 1.5, 2). The row with equal points has no direction to move in and must stay put.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, 10, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, 25, {10, 0, 0}},
      {{1, 1, 1}, {1, 1, 1}, 2, {1, 1, 1}},
      {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.target) + " by " + std::to_string(c.maxDelta));
    EXPECT_VEC_NEAR(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.4f), 0.4f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 4.0f), 1.0f);
  // The step is a size without a sign; going down from 5 by 2 gives 3.
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, -1.0f, 2.0f), 3.0f);
  EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(1, 0), 5.0f), Vector2(1, 0));
}

TEST(MathVector, AnglesBetweenVectors) {
  struct Case {
    Vector3 from, to, axis;
    float signedAngle;
  };
  const std::vector<Case> cases = {
      {Forward(), Right(), Up(), 90},       // the same sense as a positive yaw
      {Forward(), Left(), Up(), -90},
      {Forward(), Right(), Down(), -90},
      {Forward(), Down(), Right(), 90},     // the same sense as a positive pitch
      {Right(), Up(), Forward(), 90},       // the same sense as a positive roll
      {Forward(), Back(), Up(), 180},
      {Forward(), Forward() * 2.0f, Up(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.from) + " -> " + ToString(c.to));
    float angle = SignedAngle(c.from, c.to, c.axis);
    EXPECT_NEAR(std::fabs(angle), std::fabs(c.signedAngle), ANGLE_TOLERANCE);
    // At 180 degrees either sign is a correct answer, so only the size was checked above.
    if (std::fabs(c.signedAngle) < 180.0f) {
      EXPECT_NEAR(angle, c.signedAngle, ANGLE_TOLERANCE);
      // Ties the sign to the rotation code: turning by the signed angle about the same axis must
      // carry one direction onto the other.
      EXPECT_VEC_NEAR(AngleAxis(angle, c.axis) * Normalized(c.from), Normalized(c.to));
    }
    EXPECT_NEAR(Angle(c.from, c.to), std::fabs(c.signedAngle), ANGLE_TOLERANCE);
  }
  EXPECT_EQ(Angle(Vector3Zero(), Up()), 0.0f);
  EXPECT_NEAR(Angle(Vector2(1, 0), Vector2(0, -1)), 90.0f, ANGLE_TOLERANCE);
  // The cosine of 0.01 degrees rounds to 1 in a float, so an angle taken from the dot product
  // alone would come out as 0 and fail here.
  EXPECT_NEAR(Angle(Forward(), RotateY(0.01f, Forward())), 0.01f, 0.001f);
}

TEST(MathVector, LengthsAndProjections) {
  // Exact comparison on purpose: a zero vector has no direction and must come back as zero, not as
  // NaN from dividing by its length.
  EXPECT_EQ(Normalized(Vector3Zero()), Vector3Zero());
  EXPECT_EQ(Normalized(Vector2(0, 0)), Vector2(0, 0));
  EXPECT_VEC_NEAR(Normalized(Vector3(0, 3, 4)), Vector3(0, 0.6f, 0.8f));
  EXPECT_FLOAT_EQ(Magnitude(Vector3(0, 3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(0, 3, 4)), 25.0f);
  EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
  // The length is 5, so a limit of 2.5 halves the vector; the limit of 10 in the next check leaves
  // it alone.
  EXPECT_VEC_NEAR(ClampMagnitude(Vector3(0, 3, 4), 2.5f), Vector3(0, 1.5f, 2));
  EXPECT_VEC_NEAR(ClampMagnitude(Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
  // The normal has length 3, which must not scale the part taken away: just the y component, 5,
  // goes. With a zero normal there is no plane, and the vector stays whole.
  EXPECT_VEC_NEAR(ProjectOnPlane(Vector3(2, 5, -1), Up() * 3.0f), Vector3(2, 0, -1));
  EXPECT_VEC_NEAR(ProjectOnPlane(Vector3(2, 5, -1), Vector3Zero()), Vector3(2, 5, -1));
  EXPECT_VEC_NEAR(Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
  EXPECT_VEC_NEAR(Cross(Right(), Up()), Forward());
  EXPECT_VEC_NEAR(Lerp(Vector3Zero(), Vector3(10, 0, 0), 1.5f), Vector3(10, 0, 0));
  EXPECT_VEC_NEAR(LerpUnclamped(Vector3Zero(), Vector3(10, 0, 0), 1.5f), Vector3(15, 0, 0));
}

// ---- Scalars ----------------------------------------------------------------

TEST(MathScalar, Atan2DegTable) {
  struct Case {
    float y, x, degrees;
  };
  // Takes y before x, and gives 0 at the origin, where there is no angle.
  const std::vector<Case> cases = {
      {0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, -90}, {1, 1, 45}, {-1, -1, -135}, {0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(Atan2Deg(c.y, c.x), c.degrees, TOLERANCE) << c.y << ", " << c.x;
}

TEST(MathScalar, AnglesWrapTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  // An exact half turn comes out as +180, never -180: 540 is first reduced by 360. -181 is one
  // degree past the half turn, so the short way is +179.
  const std::vector<Case> cases = {
      {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {-720, 30, 30}, {90, 90, 0}, {0, -181, 179},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, TOLERANCE) << c.current << " -> " << c.target;

  // Halfway may be written as 0 or 360; measuring the difference accepts either.
  EXPECT_NEAR(DeltaAngle(LerpAngle(350, 10, 0.5f), 0), 0.0f, TOLERANCE);
  // The 2.0 is clamped to 1, and the result is 10 - 20 = -10, not wrapped to 350.
  EXPECT_NEAR(LerpAngle(10, 350, 2.0f), -10.0f, TOLERANCE);
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355.0f, TOLERANCE);
  EXPECT_NEAR(DeltaAngle(MoveTowardsAngle(350, 10, 30), 10), 0.0f, TOLERANCE);
}

TEST(MathScalar, RoundingTable) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Values too large for an
  // int stop at its limits instead of overflowing.
  const std::vector<Case> cases = {
      {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},    {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3}, {2.4f, 2, 2, 3},
      {2.6f, 3, 2, 3},    {-0.5f, 0, -1, 0},  {0.5f, 0, 0, 1},     {7.0f, 7, 7, 7},
      {1e20f, INT_MAX, INT_MAX, INT_MAX},     {-1e20f, INT_MIN, INT_MIN, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInt(c.value), c.round);
    EXPECT_EQ(FloorToInt(c.value), c.floor);
    EXPECT_EQ(CeilToInt(c.value), c.ceil);
  }
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathScalar, ClampLerpRepeatAndFriends) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-3.0f), -1.0f);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 2.5f), 0.25f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // An empty range would divide by zero; the answer is 0 wherever the value lies.
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 9.0f), 0.0f);
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // The allowed gap grows with the values: 0.5 is nothing at a million, while 0.001 is too much at
  // 1.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));

  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps and PingPong folds back: 2.5 in length 2 gives 0.5 and 4 - 2.5 = 1.5. Negative
  // input still lands inside the range, and a length of 0 gives 0 for both.
  const std::vector<Case> cases = {
      {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f}, {4, 2, 0, 0}, {3, 2, 1, 1}, {1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " in " + std::to_string(c.length));
    EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, TOLERANCE);
    EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, TOLERANCE);
  }
  // Adding 360 to this rounds to exactly 360 in a float, which would break the rule that the
  // result stays below the length.
  float justBelowZero = -1e-7f;
  EXPECT_LT(Repeat(justBelowZero, 360.0f), 360.0f);
  EXPECT_FLOAT_EQ(Deg2Rad(180.0f), PI);
  EXPECT_FLOAT_EQ(Rad2Deg(PI / 2.0f), 90.0f);
}

TEST(MathScalar, SmoothDampArrivesWithoutOvershooting) {
  float position = 0.0f;
  float velocity = 0.0f;
  float previous = position;
  for (int frame = 0; frame < 300; ++frame) {
    // The velocity is both read and written, so the same variable must be carried from one frame
    // to the next.
    position = SmoothDamp(position, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    // ASSERT ends the test at the first bad frame instead of reporting many of them.
    ASSERT_LE(position, 10.0f) << "frame " << frame;
    ASSERT_GE(position, previous) << "frame " << frame;
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 0.01f);
  EXPECT_NEAR(velocity, 0.0f, 0.05f);

  // Arriving fast, a long frame would carry it past the target; it stops there.
  float fastVelocity = 100.0f;
  // Starting 1 short at speed 100, a frame of 0.1 would cover 10 undamped. The result must be the
  // target itself, with the speed cleared so that the next frame starts at rest.
  EXPECT_EQ(SmoothDamp(9.0f, 10.0f, fastVelocity, 0.3f, 0.1f), 10.0f);
  EXPECT_EQ(fastVelocity, 0.0f);

  // A stalled clock changes nothing (and divides by nothing).
  float before = velocity;
  EXPECT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 0.3f, 0.0f), 3.0f);
  EXPECT_EQ(velocity, before);

  // The speed cap holds the approach back.
  float capped = 0.0f, cappedVelocity = 0.0f;
  for (int frame = 0; frame < 60; ++frame)
    capped = SmoothDamp(capped, 100.0f, cappedVelocity, 0.3f, 1.0f / 60.0f, 2.0f);
  // One second at a cap of 2 covers about 2, less the time spent speeding up, so the result lies
  // between these bounds and far from the target of 100.
  EXPECT_GT(capped, 1.0f);
  EXPECT_LT(capped, 2.5f);

  Vector3 point = Vector3Zero(), pointVelocity = Vector3Zero();
  for (int frame = 0; frame < 300; ++frame)
    point = SmoothDamp(point, Vector3(3, 0, 4), pointVelocity, 0.3f, 1.0f / 60.0f);
  EXPECT_VEC_NEAR(point, Vector3(3, 0, 4));
}

// ---- Matrices and text ------------------------------------------------------

TEST(MathMatrix, TrsScalesThenRotatesThenMoves) {
  Vector3 position(10, 0, -5);
  Matrix4x4 m = TRS(position, Euler(0, 90, 0), Vector3(2, 3, 4));
  // Forward is stretched to 4 along z, then turned onto +x. Turning first would have used the x
  // scale and given 2.
  EXPECT_VEC_NEAR(MultiplyPoint(m, Forward()), position + Vector3(4, 0, 0));
  EXPECT_VEC_NEAR(MultiplyPoint(m, Up()), position + Vector3(0, 3, 0));
  EXPECT_VEC_NEAR(MultiplyPoint3x4(m, Forward()), position + Vector3(4, 0, 0));
  // A direction has no place, so the translation is left out while scale and rotation still apply.
  EXPECT_VEC_NEAR(MultiplyVector(m, Forward()), Vector3(4, 0, 0));

  Vector3 p(1, 2, 3);
  // Going there and back checks the inverse with uneven scale, rotation and translation together.
  EXPECT_VEC_NEAR(MultiplyPoint(Inverse(m), MultiplyPoint(m, p)), p);
  EXPECT_VEC_NEAR(MultiplyPoint(Matrix4x4Identity(), p), p);
}

// Every world position and world matrix is one of these products: each must
// be glm's own, bit for bit (signed zeros, infinities and the projective
// divide too), or a seeded battle would play out otherwise.
TEST(MathMatrix, ProductsAreGlmsBitForBit) {
  const float inf = FLOAT_INFINITY;
  Matrix4x4 projective = TRS(Vector3(1, -2, 3), Euler(30, -60, 10), Vector3(0.5f, 2, -1));
  projective[0][3] = 0.25f;
  projective[3][3] = 2;
  Matrix4x4 flat = Matrix4x4Identity();
  flat[3][3] = 0;  // w 0: no divide
  const Matrix4x4 matrices[] = {
      Matrix4x4Identity(),
      TRS(Vector3(10, 0, -5), Euler(0, 90, 0), Vector3(2, 3, 4)),
      TRS(Vector3(-0.0f, 1e-7f, 3e5f), Euler(12.5f, 33, -71), Vector3(-1, 0.3f, 1.7f)),
      TRS(Vector3(0, 0, 0), Euler(0, 180, 0), Vector3(0, 1, -0.0f)),
      projective,
      flat,
  };
  const Vector3 points[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {1, 2, 3}, {-7.25f, 1e-30f, 4e20f},
                            {inf, 0, 1}, {0.1f, -0.2f, 0.3f}};
  for (std::size_t i = 0; i < std::size(matrices); ++i)
    for (const Vector3 p : points) {
      const Vector4 v = matrices[i] * Vector4(p, 1.0f);
      const Vector3 want = v.w == 1.0f || v.w == 0.0f ? Vector3(v) : Vector3(v) / v.w;
      const Vector3 got = MultiplyPoint(matrices[i], p);
      for (int k = 0; k < 3; ++k) {
        if (std::isnan(want[k])) {
          EXPECT_TRUE(std::isnan(got[k])) << "matrix " << i << " point " << ToString(p) << " axis " << k;
          continue;
        }
        EXPECT_EQ(std::memcmp(&got[k], &want[k], sizeof(float)), 0)
            << "matrix " << i << " point " << ToString(p) << " axis " << k << ": " << got[k] << " for " << want[k];
      }
    }
  // The products of every pair (none of these holds a NaN).
  for (std::size_t i = 0; i < std::size(matrices); ++i)
    for (std::size_t j = 0; j < std::size(matrices); ++j) {
      const Matrix4x4 want = matrices[i] * matrices[j];
      const Matrix4x4 got = Multiply(matrices[i], matrices[j]);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << "matrices " << i << " and " << j;
    }
}

TEST(MathText, VectorsFormatForTheLog) {
  // Whole numbers print without a decimal part, and a quaternion lists w first.
  EXPECT_EQ(Format("at {0}", Vector3(1, 2.5f, -3)), "at (1, 2.5, -3)");
  EXPECT_EQ(Format("{0}", Vector2(0, 1)), "(0, 1)");
  EXPECT_EQ(Format("{0}", QuaternionIdentity()), "(w 1, x 0, y 0, z 0)");
}
