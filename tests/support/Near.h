#pragma once
// Vectors compared coordinate by coordinate within a tolerance; a failure
// shows both vectors and what was being checked.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace testing_support {

inline constexpr float NEAR = 1e-4f;

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = NEAR,
                       std::string_view what = {}) {
  const std::string shown = std::string(what) + ": " + engine::ToString(actual) + " for " + engine::ToString(expected);
  EXPECT_NEAR(actual.x, expected.x, tolerance) << shown;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << shown;
}
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = NEAR,
                       std::string_view what = {}) {
  const std::string shown = std::string(what) + ": " + engine::ToString(actual) + " for " + engine::ToString(expected);
  EXPECT_NEAR(actual.x, expected.x, tolerance) << shown;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << shown;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << shown;
}
/// At the default tolerance, naming the case.
inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, std::string_view what) {
  ExpectNear(actual, expected, NEAR, what);
}
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, std::string_view what) {
  ExpectNear(actual, expected, NEAR, what);
}

}  // namespace testing_support
