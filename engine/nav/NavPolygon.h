#pragma once
// Plane geometry of navigation-mesh polygons seen from above: convex polygons
// given as Detour lays out its corners (x, y, z per corner, y up), either
// winding; only x and z are read.
namespace engine::nav_detail {

/// The edges of a convex polygon as lines facing inward.
class Outline {
 public:
  static constexpr int MAX_CORNERS = 6;
  Outline() = default;
  /// A polygon with no area, an edge too short to have a direction or more
  /// than MAX_CORNERS corners has no outline: nothing lies inside it.
  Outline(const float* corners, int count);

  /// How far the point (x, z) lies inside: its distance to the nearest edge's
  /// line, negative outside.
  float Inset(float x, float z) const;
  /// One edge has all the given corners on its far side, or at most `slack`
  /// short of it.
  bool Excludes(const float* corners, int count, float slack) const;

 private:
  int edges_ = 0;
  float nx_[MAX_CORNERS] = {}, nz_[MAX_CORNERS] = {}, offset_[MAX_CORNERS] = {};
};

/// The two convex polygons share no area, give or take `slack` (neighbours
/// that meet along an edge are apart).
bool Apart(const float* a, int countA, const float* b, int countB, float slack);

}  // namespace engine::nav_detail
