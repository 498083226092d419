/*
 * Turns boxes and loose triangles into the byte data of a single Detour tile. Input is checked
 * first, then made into two triangle lists, walkable ground and solid obstacles, which run through
 * Recast's stages in turn: height field, compact field, regions, contours, polygons and detail
 * mesh. The stages build on one another, so their order is fixed. An empty result means failure,
 * with the reason in the error string; nothing is kept between calls.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "DetourAlloc.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "engine/log/Format.h"

namespace engine {

namespace {

// Set on walkable polygons; a default dtQueryFilter passes over polygons whose flags are 0.
constexpr unsigned short WALK_FLAG = 1;
// Recast's own default; anything larger would need a rebuilt Detour.
constexpr int VERTS_PER_POLY = 6;
// 16,777,216 cells, for example a square of 1024 m a side at a cell size of 0.25.
constexpr long long MAX_CELLS = 4096LL * 4096LL;

// Keeps the latest error Recast logs, so a failed step can report the library's own reason.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len > 0 ? len : 0));
  }
};

// Vertices and indices in the flat layout Recast reads: three floats a vertex, three indices a
// triangle.
struct Triangles {
  std::vector<float> verts;
  std::vector<int> tris;

  int Add(Vector3 p) {
    verts.insert(verts.end(), {p.x, p.y, p.z});
    return static_cast<int>(verts.size() / 3) - 1;
  }
  Vector3 At(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }
  // Faces away from `inside`, which Recast needs to tell tops from bottoms.
  void AddFacingAway(int a, int b, int c, Vector3 inside) {
    // A negative dot product below means the normal points into the box; swapping two corners
    // turns it round.
    Vector3 n = Cross(At(b) - At(a), At(c) - At(a));
    Vector3 centre = (At(a) + At(b) + At(c)) / 3.0f;
    if (Dot(n, centre - inside) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  // Loose triangles have no inside to face away from, so they are turned upward: Recast judges
  // slope by the normal's height and would never mark a downward one walkable.
  void AddFacingUp(int a, int b, int c) {
    Vector3 n = Cross(At(b) - At(a), At(c) - At(a));
    if (n.y < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  int count() const { return static_cast<int>(tris.size() / 3); }
};

// Corners of the box's footprint and of its top and bottom, turned by its yaw.
void BoxCorners(const NavBox& box, Vector3 out[8]) {
  Quaternion turn = Euler(0, box.yaw, 0);
  Vector3 h = box.size * 0.5f;
  int i = 0;
  // The low ring comes first, then the high one in the same order. With size (2, 1, 4) and no yaw,
  // corner 0 is the centre plus (-1, -0.5, -2) and corner 6 the centre plus (1, 0.5, 2).
  for (float y : {-h.y, h.y})
    for (Vector3 c : {Vector3(-h.x, y, -h.z), Vector3(h.x, y, -h.z), Vector3(h.x, y, h.z), Vector3(-h.x, y, h.z)})
      out[i++] = box.center + turn * c;
}

// The bottom face only roofs over what lies below the box; `withBottom`
// false leaves it out where nothing can.
void AddBox(Triangles& t, const NavBox& box, bool withBottom = true) {
  Vector3 c[8];
  BoxCorners(box, c);
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = t.Add(c[i]);
  // Bottom 0-3, top 4-7, each ring in the same order.
  static constexpr int FACES[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                      {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : FACES) {
    if (!withBottom && &f == &FACES[0]) continue;
    t.AddFacingAway(v[f[0]], v[f[1]], v[f[2]], box.center);
    t.AddFacingAway(v[f[0]], v[f[2]], v[f[3]], box.center);
  }
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives a message for the first bad box, or an empty string when all pass. Finiteness is tested
// first, as NaN would slip through the size comparisons.
std::string CheckBoxes(const std::vector<NavBox>& boxes, const char* what) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const NavBox& b = boxes[i];
    if (!Finite(b.center) || !Finite(b.size) || !std::isfinite(b.yaw))
      return Format("{0} box {1} has a coordinate that is not a number", what, i);
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0)
      return Format("{0} box {1} has a size that is not positive ({2})", what, i, b.size);
  }
  return {};
}

// The tests are negated so that NaN, for which these comparisons are false, is refused too.
std::string CheckSettings(const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cellSize and cellHeight must be positive";
  if (!(s.agentHeight > 0)) return "agentHeight must be positive";
  if (!(s.agentRadius >= 0)) return "agentRadius must not be negative";
  if (!(s.agentMaxClimb >= 0)) return "agentMaxClimb must not be negative";
  if (!(s.agentMaxSlope > 0 && s.agentMaxSlope < 90)) return "agentMaxSlope must lie between 0 and 90 degrees";
  if (!(s.minRegionArea >= 0)) return "minRegionArea must not be negative";
  return {};
}

// Lets unique_ptr free Recast objects with Recast's own functions, so an early return in Build
// releases what was made so far.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

std::vector<unsigned char> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s,
                                                 std::string& error) {
  error.clear();
  if (input.ground.empty() && input.groundTriangles.size() < 3) {
    error = "the input has no ground to walk on";
    return {};
  }
  if (input.groundTriangles.size() % 3 != 0) {
    error = Format("groundTriangles holds {0} points, not a multiple of 3", input.groundTriangles.size());
    return {};
  }
  for (const Vector3& p : input.groundTriangles)
    if (!Finite(p)) {
      error = "groundTriangles has a coordinate that is not a number";
      return {};
    }
  for (const std::string& e :
       {CheckBoxes(input.ground, "ground"), CheckBoxes(input.obstacles, "obstacle"), CheckSettings(s)})
    if (!e.empty()) {
      error = e;
      return {};
    }

  Triangles ground;
  // A lone ground box roofs over nothing walkable: every walkable span lies on
  // its top or above, so its bottom face changes no span the mesh is made
  // from, and leaving it out halves the cells rasterized.
  const bool loneBox = input.ground.size() == 1 && input.groundTriangles.empty();
  for (const NavBox& b : input.ground) AddBox(ground, b, !loneBox);
  for (std::size_t i = 0; i + 2 < input.groundTriangles.size(); i += 3) {
    int a = ground.Add(input.groundTriangles[i]);
    int b = ground.Add(input.groundTriangles[i + 1]);
    int c = ground.Add(input.groundTriangles[i + 2]);
    ground.AddFacingUp(a, b, c);
  }
  // Kept apart from the ground because its triangles are rasterized with no walkable area at all.
  Triangles solid;
  for (const NavBox& b : input.obstacles) AddBox(solid, b);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // World sizes become whole cells. Height and radius round up and climb rounds down, so that
  // rounding errs on the tight side. The defaults give 20 cells of height, 4 of climb and 2 of
  // radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells: at a cell size of 0.25, 4 m² is 64 cells and the 20 m² merge limit
  // is 320.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(20.0f / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = VERTS_PER_POLY;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;

  // Only the ground sets the horizontal extent, so parts of obstacles beyond it are clipped.
  rcCalcBounds(ground.verts.data(), static_cast<int>(ground.verts.size() / 3), cfg.bmin, cfg.bmax);
  // Obstacles only matter above the ground, but they may reach higher than it.
  for (std::size_t i = 1; i < solid.verts.size(); i += 3) cfg.bmax[1] = std::max(cfg.bmax[1], solid.verts[i]);
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied as long long, since the product could overflow an int. A 60 x 120 m ground at 0.25
  // makes 240 x 480 = 115,200 cells.
  if (cfg.width < 1 || cfg.height < 1 || static_cast<long long>(cfg.width) * cfg.height > MAX_CELLS) {
    error = Format("the ground ({0} x {1} m) is too large or too small for a cell size of {2}",
                   cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.cs);
    return {};
  }

  BuildContext ctx;
  auto failed = [&](const char* step) {
    error = ctx.lastError.empty() ? Format("Recast failed to {0}", step)
                                  : Format("Recast failed to {0}: {1}", step, ctx.lastError);
    return std::vector<unsigned char>{};
  };

  Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("create the height field");
  // Every triangle starts as not walkable; the marking step changes only those within the slope
  // limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ground.count()), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.verts.data(), static_cast<int>(ground.verts.size() / 3),
                          ground.tris.data(), ground.count(), areas.data());
  if (!rcRasterizeTriangles(&ctx, ground.verts.data(), static_cast<int>(ground.verts.size() / 3), ground.tris.data(),
                            areas.data(), ground.count(), *hf, cfg.walkableClimb))
    return failed("rasterize the ground");
  // After the ground, so an obstacle's top never takes on the ground's walkable flag.
  if (solid.count() > 0) {
    std::vector<unsigned char> none(static_cast<std::size_t>(solid.count()), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, solid.verts.data(), static_cast<int>(solid.verts.size() / 3), solid.tris.data(),
                              none.data(), solid.count(), *hf, cfg.walkableClimb))
      return failed("rasterize the obstacles");
  }
  // This filter can make spans walkable and the next two only take walkability away, so it goes
  // first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return failed("build the compact height field");
  // The compact field holds what the later stages need, so this memory goes early.
  hf.reset();
  // Low obstacles would otherwise be stepped onto; none of them is walkable.
  for (const NavBox& b : input.obstacles) {
    Vector3 c[8];
    BoxCorners(b, c);
    float footprint[12];
    // Corners 0 to 3 are the bottom ring; Recast tests just their x and z, the height range being
    // passed separately.
    for (int i = 0; i < 4; ++i) {
      footprint[3 * i] = c[i].x;
      footprint[3 * i + 1] = c[i].y;
      footprint[3 * i + 2] = c[i].z;
    }
    float bottom = b.center.y - b.size.y * 0.5f, top = b.center.y + b.size.y * 0.5f;
    // Reaches below the base by one climb and one cell, so ground slightly under the obstacle is
    // cleared too. A 1 m box standing at height 0 clears from -0.5 to 1.1 with the defaults.
    rcMarkConvexPolyArea(&ctx, footprint, 4, bottom - s.agentMaxClimb - s.cellHeight, top + s.cellHeight, RC_NULL_AREA,
                         *chf);
  }
  // Comes after the obstacles are marked, so the radius is kept from them as well as from the
  // outer edge of the ground.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("keep the agent radius off the walls");
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failed("build regions");

  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return failed("trace contours");
  // Recast counts an empty result as success, so it is tested apart.
  if (contours->nconts == 0) {
    error = "no walkable area is left (the ground is too small, too steep or covered by obstacles)";
    return {};
  }
  Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failed("build polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return failed("build the detail mesh");
  if (poly->npolys == 0) {
    error = "no walkable polygons were made";
    return {};
  }
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::memcpy(params.bmin, poly->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, poly->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size) || !data) {
    error = Format("Detour could not pack the mesh ({0} polygons, {1} vertices)", poly->npolys, poly->nverts);
    return {};
  }
  // Detour allocated the buffer, so it must go back through dtFree; the caller gets an ordinary
  // copy.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace engine
