#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavPolygon.h"

namespace {

using engine::nav_detail::Apart;
using engine::nav_detail::Outline;

// Corners laid out as Detour does (x, y, z); y is ignored.
std::vector<float> Corners(std::initializer_list<std::pair<float, float>> xz) {
  std::vector<float> out;
  for (auto [x, z] : xz) out.insert(out.end(), {x, 7.0f, z});
  return out;
}

int Count(const std::vector<float>& c) { return static_cast<int>(c.size() / 3); }

const std::vector<float> kSquare = Corners({{0, 0}, {0, 2}, {2, 2}, {2, 0}});  // clockwise, x right, z up

TEST(NavPolygonTest, InsetIsTheDistanceToTheNearestEdgeEitherWinding) {
  struct Case {
    float x, z, inset;
  };
  const Case cases[] = {
      {1, 1, 1}, {0.25f, 1, 0.25f}, {1.5f, 1.9f, 0.1f}, {2, 1, 0}, {3, 1, -1}, {-0.5f, -0.5f, -0.5f},
  };
  const std::vector<float> reversed = Corners({{2, 0}, {2, 2}, {0, 2}, {0, 0}});
  for (const std::vector<float>* square : {&kSquare, &reversed}) {
    const Outline outline(square->data(), Count(*square));
    for (const Case& c : cases) EXPECT_NEAR(outline.Inset(c.x, c.z), c.inset, 1e-6f) << c.x << ", " << c.z;
  }
}

TEST(NavPolygonTest, NothingLiesInsideAPolygonWithoutAnOutline) {
  const std::vector<float> flat = Corners({{0, 0}, {1, 1}, {2, 2}});
  const std::vector<float> pinched = Corners({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {2, 0.00001f}});
  for (const std::vector<float>* p : {&flat, &pinched}) {
    const Outline outline(p->data(), Count(*p));
    EXPECT_LT(outline.Inset(1, 1), 0);
    EXPECT_FALSE(outline.Excludes(kSquare.data(), Count(kSquare), 0.001f));
  }
  EXPECT_LT(Outline(kSquare.data(), Count(kSquare)).Inset(std::numeric_limits<float>::quiet_NaN(), 1), 0);
}

TEST(NavPolygonTest, PolygonsAreApartUnlessTheyShareArea) {
  struct Case {
    const char* what;
    std::vector<float> other;
    bool apart;
  };
  const Case cases[] = {
      {"neighbour along an edge", Corners({{2, 0}, {2, 2}, {4, 1}}), true},
      {"touching at a corner", Corners({{2, 2}, {3, 4}, {4, 2}}), true},
      {"far off", Corners({{10, 10}, {10, 12}, {12, 11}}), true},
      {"reaching in less than the slack", Corners({{1.9995f, 0}, {1.9995f, 2}, {4, 1}}), true},
      {"reaching in more than the slack", Corners({{1.99f, 0}, {1.99f, 2}, {4, 1}}), false},
      {"crossing a corner", Corners({{1.5f, 1.5f}, {1.5f, 3}, {3, 3}, {3, 1.5f}}), false},
      {"inside it", Corners({{0.5f, 0.5f}, {0.5f, 1}, {1, 1}}), false},
      {"around it", Corners({{-1, -1}, {-1, 3}, {3, 3}, {3, -1}}), false},
      {"the same", kSquare, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Apart(kSquare.data(), Count(kSquare), c.other.data(), Count(c.other), 0.001f), c.apart);
    EXPECT_EQ(Apart(c.other.data(), Count(c.other), kSquare.data(), Count(kSquare), 0.001f), c.apart);
  }
}

}  // namespace
