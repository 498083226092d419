#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "DetourAlloc.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavPolygon.h"

namespace engine {

namespace {

constexpr int QUERY_NODES = 2048;
constexpr int MAX_PATH_POLYS = 1024;
constexpr int MAX_CORNERS = 256;
// How far from the mesh an agent may stand and still be placed on it, and how
// far a destination may lie from it (say, inside a building).
constexpr float PLACE_REACH = 2.0f;
constexpr float DESTINATION_REACH = 10.0f;
// The crowd is steered toward a point this far ahead on the route, moved on
// once the agent comes within the switch distance (before the crowd would
// slow down for it).  A destination that moves less than the replan distance
// from the one planned for keeps the route and only moves its end.
constexpr float LEG_SWITCH = 2.5f;
constexpr float REPLAN_DISTANCE = 1.0f;
// Closer than this to its goal an agent with no stopping distance counts as there.
constexpr float ARRIVE_DISTANCE = 0.05f;
// Braking never drops below this, so the last centimetres do not take forever.
constexpr float CREEP_SPEED = 0.5f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
void Put(float* out, Vector3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

bool Pending(int state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Bit for bit the same, so every computation made from them gives the same
// result (== takes -0 for 0, and NaN for nothing).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float Flat(Vector3 a, Vector3 b) { return Magnitude(Vector2(a.x - b.x, a.z - b.z)); }

// An upright agent turns toward its velocity only when they are more than this
// many degrees apart.
constexpr float TURN_BREADTH = 0.25f;
// Velocity `v` lies within a fifth of a degree of the heading whose forward has
// these x and z, so well within TURN_BREADTH (tan 0.2 degrees = 0.00349; a
// velocity behind the heading has `along` below 0 and fails, and so does one
// too large to measure).
bool Abreast(float headingX, float headingZ, Vector3 v) {
  const float along = headingZ * v.z + headingX * v.x;
  const float across = headingZ * v.x - headingX * v.z;
  return std::abs(across) <= 0.00349f * along && std::isfinite(along);
}

// Path length to the crowd's target along the agent's next corners, and on in
// a straight line when the target lies beyond them.
float CornerDistance(const dtCrowdAgent& ag) {
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return FLOAT_INFINITY;
  const float* target = ag.corridor.getTarget();
  if (ag.ncorners == 0) return Distance(V(ag.npos), V(target));
  float d = Distance(V(ag.npos), V(ag.cornerVerts));
  for (int i = 1; i < ag.ncorners; ++i) d += Distance(V(&ag.cornerVerts[3 * (i - 1)]), V(&ag.cornerVerts[3 * i]));
  if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) return d;
  return d + Distance(V(&ag.cornerVerts[3 * (ag.ncorners - 1)]), V(target));
}

// The speed from which an agent `d` metres from its goal can still brake to a
// halt `stop` metres short of it; it grows with `d`.
float Braking(const NavMeshAgent& a, float d, float stop) {
  return std::sqrt(2 * std::max(a.acceleration, 0.0f) * (d - stop));
}

// How near the destination an agent counts as arrived.
float ArriveWithin(const NavMeshAgent& a) { return std::max(a.stoppingDistance, ARRIVE_DISTANCE); }

float LegSwitch(const NavMeshAgent& a) { return std::max(LEG_SWITCH, a.radius * 2 + 1.5f); }
float LegLength(const NavMeshAgent& a) { return LegSwitch(a) * 2.5f; }

// The point `along` metres down the route.
Vector3 RoutePoint(float along, const std::vector<Vector3>& route, const std::vector<float>& left) {
  // Segments are found by their distance from the start. With segments of 4 and 6 m, left is {10,
  // 6, 0}; 7 m along falls in the second, from 4 to 10, at t = 0.5.
  const float total = left.front();
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    float start = total - left[i], end = total - left[i + 1];
    if (along <= end) {
      // Two equal corners make a segment of no length, which must not be divided by.
      float t = end > start ? (along - start) / (end - start) : 1.0f;
      return Lerp(route[i], route[i + 1], t);
    }
  }
  return route.back();
}

void Measure(const std::vector<Vector3>& route, std::vector<float>& left) {
  left.assign(route.size(), 0.0f);
  for (std::size_t i = route.size(); i-- > 1;) left[i - 1] = left[i] + Distance(route[i - 1], route[i]);
}

}  // namespace

struct NavigationWorld::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  float crowdRadius = 0;
  int crowdCapacity = 0;
  dtQueryFilter filter;

  Detour() = default;
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;
  ~Detour() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // Searches a box reaching the given distances to either side, so a hit near its corner can be
  // farther off than either reach. Finding nothing still counts as success in Detour and shows
  // only as a ref of 0; `at` is then left alone.
  bool Nearest(Vector3 p, float reachXZ, float reachY, dtPolyRef& ref, Vector3& at) const {
    float centre[3], ext[3] = {reachXZ, reachY, reachXZ}, out[3];
    Put(centre, p);
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(centre, ext, &filter, &ref, out)) || !ref) return false;
    at = V(out);
    return true;
  }

  // Nearest, answered without the search when `p` stands well inside polygon
  // `hint` (NearestOn).
  bool Nearest(Vector3 p, float reachXZ, float reachY, dtPolyRef hint, dtPolyRef& ref, Vector3& at) const {
    if (NearestOn(hint, p, reachY, at)) {
      ref = hint;
      return true;
    }
    return Nearest(p, reachXZ, reachY, ref, at);
  }

  // The search weighs each polygon in reach by how far `p` lies from it, one
  // right under or over `p` by how far `p` is beyond climbing reach of it,
  // and takes the first of the least.  When `p` stands over `ref`, well inside
  // its edges, and no other polygon lies over or under `ref`, every other one
  // is at least as far away as those edges: so `ref` is the answer, with the
  // point Detour's own weighing finds on it, if `p` is within climbing reach
  // of it (no distance at all) or beyond by less than that.
  bool NearestOn(dtPolyRef ref, Vector3 p, float reachY, Vector3& at) const {
    if (!ref) return false;
    const PolyInfo& info = Info(ref);
    if (!info.lone) return false;
    const float inset = info.outline.Inset(p.x, p.z);
    const float beyond = inset - INSIDE_BY;  // how far beyond climbing reach `p` may be
    if (!(inset >= INSIDE_BY) || !(p.y >= info.low - info.climb - beyond && p.y <= info.high + info.climb + beyond))
      return false;
    float centre[3], closest[3];
    Put(centre, p);
    bool over = false;
    if (dtStatusFailed(query->closestPointOnPoly(ref, centre, closest, &over)) || !over) return false;
    const float height = std::abs(centre[1] - closest[1]);
    const float past = height - info.climb;
    // (Within the vertical reach, so the search meets `ref`.)
    if (!(height < reachY - INSIDE_BY) || !(past <= 0 || past < beyond)) return false;
    at = V(closest);
    return true;
  }

  // What NearestOn needs of a polygon, found once (the mesh never changes
  // under a Detour).
  struct PolyInfo {
    // A ground polygon with which no other the filter passes shares area
    // seen from above.
    bool lone = false;
    nav_detail::Outline outline;
    float low = 0, high = 0;  // the height of its surface, at least and at most
    float climb = 0;          // its tile's climbing reach
  };
  const PolyInfo& Info(dtPolyRef ref) const {
    auto [it, fresh] = polyInfo.try_emplace(ref);
    PolyInfo& info = it->second;
    if (!fresh) return info;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly)) || !tile->bvTree ||
        poly->getType() != DT_POLYTYPE_GROUND)
      return info;
    float corners[3 * DT_VERTS_PER_POLYGON];
    const int count = Corners(tile, poly, corners);
    info.outline = nav_detail::Outline(corners, count);
    info.climb = tile->header->walkableClimb;
    // Its surface is its detail mesh: the corners and the detail's own points.
    info.low = info.high = corners[1];
    for (int i = 1; i < count; ++i) Span(info, corners[3 * i + 1]);
    const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
    for (unsigned int i = 0; i < detail.vertCount; ++i) Span(info, tile->detailVerts[3 * (detail.vertBase + i) + 1]);
    info.lone = Alone(ref, corners, count);
    return info;
  }
  static void Span(PolyInfo& info, float y) {
    info.low = std::min(info.low, y);
    info.high = std::max(info.high, y);
  }
  static int Corners(const dtMeshTile* tile, const dtPoly* poly, float* out) {
    for (int i = 0; i < poly->vertCount; ++i) std::memcpy(&out[3 * i], &tile->verts[3 * poly->verts[i]], 3 * sizeof(float));
    return poly->vertCount;
  }
  bool Alone(dtPolyRef ref, const float* corners, int count) const {
    float low[3] = {corners[0], 0, corners[2]}, high[3] = {corners[0], 0, corners[2]};
    for (int i = 1; i < count; ++i) {
      low[0] = std::min(low[0], corners[3 * i]);
      low[2] = std::min(low[2], corners[3 * i + 2]);
      high[0] = std::max(high[0], corners[3 * i]);
      high[2] = std::max(high[2], corners[3 * i + 2]);
    }
    // At every height: what lies above or below counts too.
    const float centre[3] = {(low[0] + high[0]) / 2, 0, (low[2] + high[2]) / 2};
    const float half[3] = {(high[0] - low[0]) / 2 + INSIDE_BY, 1e6f, (high[2] - low[2]) / 2 + INSIDE_BY};
    dtPolyRef near[LONE_SEARCH];
    int found = 0;
    const dtStatus status = query->queryPolygons(centre, half, &filter, near, &found, LONE_SEARCH);
    if (dtStatusFailed(status) || (status & DT_BUFFER_TOO_SMALL)) return false;
    for (int i = 0; i < found; ++i) {
      if (near[i] == ref) continue;
      const dtMeshTile* tile = nullptr;
      const dtPoly* other = nullptr;
      mesh->getTileAndPolyByRefUnsafe(near[i], &tile, &other);
      float otherCorners[3 * DT_VERTS_PER_POLYGON];
      const int otherCount = Corners(tile, other, otherCorners);
      if (other->getType() != DT_POLYTYPE_GROUND ||
          !nav_detail::Apart(corners, count, otherCorners, otherCount, APART_SLACK))
        return false;
    }
    return true;
  }
  // How far inside its polygon's edges a point must stand for NearestOn (and
  // by how much more than beyond climbing reach), and how far a neighbour may
  // seem to reach into a polygon and still be apart (float errors of corners
  // a few hundred metres out are far smaller).
  static constexpr float INSIDE_BY = 0.01f;
  static constexpr float APART_SLACK = 0.001f;
  static constexpr int LONE_SEARCH = 128;
  static_assert(DT_VERTS_PER_POLYGON <= nav_detail::Outline::MAX_CORNERS);
  mutable std::unordered_map<dtPolyRef, PolyInfo> polyInfo;

  // Nearest for a destination, whose answer is kept (see `nearest`).
  bool NearestDestination(Vector3 p, float reachXZ, float reachY, dtPolyRef& ref, Vector3& at,
                          dtPolyRef hint = 0) const {
    const NearestKey key{Bits(p.x), Bits(p.y), Bits(p.z), Bits(reachXZ), Bits(reachY)};
    NearestSlot& slot = nearest[Slot(key)];
    if (slot.used && slot.key == key) {
      ref = slot.ref;
      at = slot.at;
      return ref != 0;
    }
    const bool found = Nearest(p, reachXZ, reachY, hint, ref, at);
    slot = found ? NearestSlot{key, true, ref, at} : NearestSlot{key, true, 0, Vector3Zero()};
    return found;
  }

  // The answers of the destination searches made on this mesh, by the exact
  // point and reach asked about.  Fighters chasing the same enemy ask about
  // the same point, in the same frame and while it stands still; the mesh
  // never changes under a Detour, so an answer stays true.  (Where agents
  // are placed every point is another, so those searches are not kept.)
  // Each question has one slot, by its hash; a newer one takes it over.
  struct NearestKey {
    std::uint32_t p[5];
    bool operator==(const NearestKey&) const = default;
  };
  struct NearestSlot {
    NearestKey key;
    bool used;
    dtPolyRef ref;
    Vector3 at;
  };
  static std::size_t Slot(const NearestKey& k) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t v : k.p) h = (h ^ v) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 32)) & (NEAREST_KEPT - 1);
  }
  static std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
  static constexpr std::size_t NEAREST_KEPT = 4096;
  static_assert(std::has_single_bit(NEAREST_KEPT));
  mutable std::vector<NearestSlot> nearest = std::vector<NearestSlot>(NEAREST_KEPT);

  // The crowd's agents, an array of crowdCapacity (read through here every
  // frame, rather than asking the crowd for each).
  dtCrowdAgent* agents = nullptr;
  dtCrowdAgent& Agent(const NavMeshAgent& a) const { return agents[a.crowdIndex_]; }

  // The corners of the shortest walk; -1 when there is none, 0 when it stops
  // short of `end` (at the closest reachable point), 1 when it gets there.
  int Route(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end, std::vector<Vector3>& corners) const {
    corners.clear();
    float s[3], e[3];
    Put(s, start);
    Put(e, end);
    std::vector<dtPolyRef>& polys = routePolys;
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, s, e, &filter, polys.data(), &count, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) return -1;
    bool reached = polys[count - 1] == endRef && !(status & DT_PARTIAL_RESULT);
    if (polys[count - 1] != endRef) {
      float closest[3];
      if (dtStatusFailed(query->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) return -1;
      std::memcpy(e, closest, sizeof(e));
    }
    std::vector<float>& straight = routeCorners;
    int n = 0;
    if (dtStatusFailed(
            query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &n, MAX_CORNERS)) ||
        n == 0)
      return -1;
    for (int i = 0; i < n; ++i) corners.push_back(V(&straight[3 * i]));
    if (n == MAX_CORNERS) corners.push_back(V(e));
    return reached ? 1 : 0;
  }
  // Route's room for Detour's answers, made once per mesh rather than at every
  // plan (Detour writes what it returns; nothing is read from before).
  mutable std::vector<dtPolyRef> routePolys = std::vector<dtPolyRef>(MAX_PATH_POLYS);
  mutable std::vector<float> routeCorners = std::vector<float>(3 * MAX_CORNERS);
};

NavigationWorld::NavigationWorld() = default;

// Agents may outlive the world; without this their destructors would call into a world that is
// gone.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

NavigationWorld* NavigationWorld::Current() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Module<NavigationWorld>() : nullptr;
}

// ------------------------------------------------------------------ the mesh

namespace {
void AppendKey(std::string& key, float v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); }
void AppendKey(std::string& key, Vector3 v) {
  AppendKey(key, v.x);
  AppendKey(key, v.y);
  AppendKey(key, v.z);
}
// Everything the builder reads, byte for byte.
std::string MeshKey(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
  std::string key;
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.minRegionArea})
    AppendKey(key, v);
  for (const auto* boxes : {&input.ground, &input.obstacles}) {
    // The count marks where ground ends and obstacles begin; without it a box moved from one list
    // to the other could give the same key.
    AppendKey(key, static_cast<float>(boxes->size()));
    for (const NavBox& b : *boxes) {
      AppendKey(key, b.center);
      AppendKey(key, b.size);
      AppendKey(key, b.yaw);
    }
  }
  for (Vector3 v : input.groundTriangles) AppendKey(key, v);
  return key;
}
}  // namespace

bool NavigationWorld::AcceptsMesh(const std::vector<unsigned char>& data) {
  dtNavMesh* mesh = dtAllocNavMesh();
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  bool ok = mesh && copy;
  if (ok) {
    std::memcpy(copy, data.data(), data.size());
    ok = dtStatusSucceed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA));
    if (ok) copy = nullptr;  // the mesh owns it now
  }
  dtFree(copy);
  dtFreeNavMesh(mesh);
  return ok;
}

const std::vector<unsigned char>* NavigationWorld::MeshData(const NavMeshBuildInput& input,
                                                            const NavMeshBuildSettings& settings, bool readSaved,
                                                            bool& saved) {
  std::string key = MeshKey(input, settings);
  saved = false;
  for (auto it = meshCache_.begin(); it != meshCache_.end(); ++it)
    if (it->first == key) {
      std::rotate(meshCache_.begin(), it, it + 1);  // most recent first
      return &meshCache_.front().second;
    }
  std::vector<unsigned char> data = readSaved ? NavMeshCache::Load(key) : std::vector<unsigned char>{};
  saved = !data.empty();
  if (saved) {
    ++meshesLoaded_;
  } else {
    std::string error;
    data = NavMeshBuilder::Build(input, settings, error);
    if (data.empty()) {
      Debug::LogError(Format("Navigation mesh not built: {0}", error));
      return nullptr;
    }
    ++meshesBuilt_;
    if (!NavMeshCache::Save(key, data, error) && !warnedCache_) {
      Debug::LogWarning(Format("Navigation mesh not saved for later runs: {0}", error));
      warnedCache_ = true;
    }
  }
  if (meshCache_.size() >= MESH_CACHE_SIZE) meshCache_.pop_back();
  meshCache_.emplace(meshCache_.begin(), std::move(key), std::move(data));
  return &meshCache_.front().second;
}

bool NavigationWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
  bool saved = false;
  const std::vector<unsigned char>* built = MeshData(input, settings, true, saved);
  if (!built) return false;
  if (saved && !AcceptsMesh(*built)) {
    // Whole and of its key, yet not a mesh this Detour takes: built again (and saved over).
    meshCache_.erase(meshCache_.begin());
    --meshesLoaded_;
    built = MeshData(input, settings, false, saved);
    if (!built) return false;
  }
  const std::vector<unsigned char>& data = *built;
  auto d = std::make_unique<Detour>();
  auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  d->mesh = dtAllocNavMesh();
  d->query = dtAllocNavMeshQuery();
  if (!owned || !d->mesh || !d->query) {
    dtFree(owned);
    Debug::LogError("Navigation mesh not built: out of memory");
    return false;
  }
  std::memcpy(owned, data.data(), data.size());
  if (dtStatusFailed(d->mesh->init(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(owned);
    Debug::LogError("Navigation mesh not built: Detour rejected the mesh data");
    return false;
  }
  if (dtStatusFailed(d->query->init(d->mesh, QUERY_NODES))) {
    Debug::LogError("Navigation mesh not built: Detour could not make a query");
    return false;
  }

  // Where each agent stands, read before the old crowd goes.
  std::vector<Vector3> at;
  at.reserve(agents_.size());
  for (NavMeshAgent* a : agents_)
    at.push_back(a->crowdIndex_ >= 0 && !a->updatePosition ? V(detour_->Agent(*a).npos) : a->transform().position());

  float radius = settings.agentRadius;
  for (NavMeshAgent* a : agents_) radius = std::max(radius, a->radius);
  std::swap(detour_, d);
  settings_ = settings;
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  d.reset();
  if (!MakeCrowd(radius, CrowdCapacityFor(agents_.size()))) {
    detour_.reset();
    Debug::LogError("Navigation mesh not built: Detour could not make the crowd");
    return false;
  }
  for (std::size_t i = 0; i < agents_.size(); ++i) Place(*agents_[i], at[i], true);
  return true;
}

// Destinations stay set, so agents plan toward them again once a later mesh takes them in;
// clearing tried_ lets Step try afresh.
void NavigationWorld::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->arrived_ = false;
    a->tried_ = false;
  }
  detour_.reset();
}

int NavigationWorld::CrowdCapacityFor(std::size_t agents) const {
  const std::size_t wanted = std::max(agents, reservedAgents_);
  std::size_t capacity = MIN_AGENTS;
  while (capacity < wanted && capacity < static_cast<std::size_t>(MAX_AGENTS)) capacity *= 2;
  return static_cast<int>(std::min(capacity, static_cast<std::size_t>(MAX_AGENTS)));
}

void NavigationWorld::ReserveAgents(std::size_t count) {
  reservedAgents_ = count;
  if (detour_) EnsureCrowd(detour_->crowdRadius / 1.25f);
}

int NavigationWorld::crowdCapacity() const { return detour_ ? detour_->crowdCapacity : 0; }

bool NavigationWorld::MakeCrowd(float radius, int capacity) {
  // Headroom, so a slightly larger agent does not force a new crowd at once.
  radius = std::max(radius, 0.1f) * 1.25f;
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, radius, detour_->mesh)) {
    dtFreeCrowd(crowd);
    return false;
  }
  // Fewer velocity samples than Detour's default: plenty for soldiers in the
  // open, and it keeps hundreds of agents cheap.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 1;
  avoid.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  dtFreeCrowd(detour_->crowd);
  detour_->crowd = crowd;
  detour_->agents = crowd->getEditableAgent(0);
  detour_->crowdRadius = radius;
  detour_->crowdCapacity = capacity;
  return true;
}

// Detour fixes a crowd's capacity and largest radius when it is made, so growing either means a
// new crowd. On failure detour_ is dropped, so callers must test it again afterwards.
void NavigationWorld::EnsureCrowd(float radius) {
  if (!detour_) return;
  const int capacity = CrowdCapacityFor(agents_.size());
  if (radius <= detour_->crowdRadius && capacity <= detour_->crowdCapacity) return;
  // Takes the old headroom off before MakeCrowd adds it again: 0.625 goes back to 0.5 and comes
  // out as 0.625, instead of swelling with each rebuild.
  radius = std::max(radius, detour_->crowdRadius / 1.25f);
  std::vector<std::pair<NavMeshAgent*, Vector3>> placed;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) placed.emplace_back(a, V(detour_->Agent(*a).npos));
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  if (!MakeCrowd(radius, std::max(capacity, detour_->crowdCapacity))) {
    Debug::LogError(Format("Navigation crowd could not grow to {0} agents of radius {1}", capacity, radius));
    detour_.reset();
    return;
  }
  for (auto& [a, p] : placed) Place(*a, p, true);
}

std::size_t NavigationWorld::placedAgentCount() const {
  return static_cast<std::size_t>(
      std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

int NavigationWorld::polygonCount() const {
  if (!detour_) return 0;
  const dtNavMesh& mesh = *detour_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool NavigationWorld::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const {
  if (!detour_ || !(maxDistance > 0)) return false;
  float reach = std::min(maxDistance, 1e4f);
  dtPolyRef ref;
  Vector3 at;
  // The search box holds points beyond maxDistance: at 1 m, one that is 0.9 m off in both x and z
  // is 1.27 m away and is refused here.
  if (!detour_->Nearest(position, reach, reach, ref, at) || Distance(at, position) > maxDistance) return false;
  hit = at;
  return true;
}

bool NavigationWorld::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  if (!detour_) return false;
  float reachXZ = std::max(PLACE_REACH, settings_.agentRadius * 2), reachY = settings_.agentHeight;
  dtPolyRef startRef, endRef;
  Vector3 start, end;
  if (!detour_->Nearest(from, reachXZ, reachY, startRef, start) || !detour_->Nearest(to, reachXZ, reachY, endRef, end))
    return false;
  return detour_->Route(startRef, start, endRef, end, corners) == 1;
}

void NavigationWorld::OnSceneUnload() { Clear(); }

// ----------------------------------------------------------------- agents

void NavigationWorld::Add(NavMeshAgent& a) {
  a.world_ = this;
  a.slot_ = agents_.size();
  agents_.push_back(&a);
  a.tried_ = false;
  if (detour_) Place(a, a.transform().position(), false);
}

void NavigationWorld::Remove(NavMeshAgent& a) {
  if (a.world_ != this) return;
  Unplace(a);
  a.hasDestination_ = false;
  a.route_.clear();
  std::size_t slot = a.slot_;
  if (slot < agents_.size() && agents_[slot] == &a) {
    // The last agent fills the gap and learns its new slot, so the order of agents_ is not kept.
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
  }
  a.world_ = nullptr;
}

// Leaves the destination alone, so an agent that lost the mesh can resume it when placed again.
void NavigationWorld::Unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && detour_) detour_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.arrived_ = false;
}

namespace {
// Writes every field the agent decides; the rest (filter, avoidance type,
// user data) stay as the crowd was given them at placement, zero.
void WriteParameters(dtCrowdAgentParams& p, const NavMeshAgent& a, float maxSpeed) {
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = maxSpeed;
  p.collisionQueryRange = p.radius * 3.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  // No visibility shortcuts: the legs the crowd walks are short and planned straight already.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
}

dtCrowdAgentParams Parameters(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  WriteParameters(p, a, maxSpeed);
  return p;
}
}  // namespace

bool NavigationWorld::Place(NavMeshAgent& a, Vector3 position, bool keepDestination) {
  a.tried_ = true;
  a.lastWritten_ = position;
  if (!detour_) return false;
  dtPolyRef ref;
  Vector3 at;
  // An agent moved by hand mostly stays on the polygon it stood on.
  const dtPolyRef hint = a.crowdIndex_ >= 0 ? detour_->Agent(a).corridor.getFirstPoly() : 0;
  if (!detour_->Nearest(position, PLACE_REACH, settings_.agentHeight, hint, ref, at)) {
    Unplace(a);
    if (!a.warnedOffMesh_)
      Debug::LogWarning(Format("NavMeshAgent on '{0}' is not close enough to the navigation mesh at {1}",
                               a.gameObject().name(), position));
    a.warnedOffMesh_ = true;
    return false;
  }
  EnsureCrowd(a.radius);
  if (!detour_) return false;
  if (a.crowdIndex_ >= 0) detour_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  float p[3];
  Put(p, at);
  dtCrowdAgentParams params = Parameters(a, std::max(a.speed, 0.0f));
  int index = detour_->crowd->addAgent(p, &params);
  if (index < 0) {
    if (!warnedFull_)
      Debug::LogError(
          Format("Navigation crowd is full ({0} agents); '{1}' stays off the mesh", detour_->crowdCapacity,
                 a.gameObject().name()));
    warnedFull_ = true;
    return false;
  }
  a.crowdIndex_ = index;
  a.cornersDue_ = false;
  a.warnedOffMesh_ = false;
  a.arrived_ = false;
  if (a.updatePosition) WritePosition(a, at);
  // A fresh plan from where it now stands.
  bool replan = keepDestination && a.hasDestination_;
  a.hasDestination_ = false;
  a.route_.clear();
  if (replan) Plan(a, a.destination_);
  return true;
}

bool NavigationWorld::Plan(NavMeshAgent& a, Vector3 target) {
  // Game code sets the same or a slowly moving destination every frame.
  if (a.hasDestination_ && target == a.requested_) return true;
  dtPolyRef ref;
  Vector3 at;
  // A chased destination mostly stays on the polygon it was found on.
  if (!detour_->NearestDestination(target, 1.0f, settings_.agentHeight, ref, at,
                                   static_cast<dtPolyRef>(a.destinationPoly_)) &&
      !detour_->NearestDestination(target, DESTINATION_REACH,
                                   std::max(DESTINATION_REACH * 0.5f, settings_.agentHeight), ref, at))
    return false;
  a.requested_ = target;
  a.destinationPoly_ = ref;
  // A destination that has only drifted a little (a chased enemy) moves the route's end.
  if (a.hasDestination_ && a.route_.size() >= 2 && Distance(at, a.plannedFor_) < REPLAN_DISTANCE) {
    a.route_.back() = at;
    Measure(a.route_, a.routeLeft_);
    a.destination_ = at;
    a.arrived_ = false;
    if (a.finalLeg_ || a.legAt_ >= a.routeLeft_.front()) SetLeg(a, a.routeLeft_.front());
    return true;
  }
  const dtCrowdAgent& ag = detour_->Agent(a);
  std::vector<Vector3> route;
  if (detour_->Route(ag.corridor.getFirstPoly(), V(ag.npos), ref, at, route) < 0) return false;
  if (route.size() < 2) route.push_back(route.empty() ? at : route.back());
  a.route_ = std::move(route);
  Measure(a.route_, a.routeLeft_);
  a.destination_ = at;
  a.plannedFor_ = at;
  a.hasDestination_ = true;
  a.arrived_ = false;
  SetLeg(a, LegLength(a));
  return true;
}

void NavigationWorld::SetLeg(NavMeshAgent& a, float along) {
  const float total = a.routeLeft_.front();
  a.legAt_ = std::min(along, total);
  a.finalLeg_ = a.legAt_ >= total;
  a.legTarget_ = a.finalLeg_ ? a.route_.back() : RoutePoint(a.legAt_, a.route_, a.routeLeft_);
  dtPolyRef ref;
  Vector3 at;
  dtCrowdAgent& ag = detour_->Agent(a);
  // The last leg ends on the destination's polygon; another may end on the last leg's.
  const dtPolyRef hint = a.finalLeg_ ? static_cast<dtPolyRef>(a.destinationPoly_) : ag.targetRef;
  if (!detour_->NearestDestination(a.legTarget_, 0.5f, settings_.agentHeight, ref, at, hint) &&
      !detour_->NearestDestination(a.legTarget_, PLACE_REACH, settings_.agentHeight, ref, at))
    return;
  float p[3];
  Put(p, at);
  // Within the same polygon the corridor just stretches to the new point; its
  // corners are found when first read (SettleCorners).
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetRef == ref &&
      ag.corridor.moveTargetPosition(p, detour_->query, &detour_->filter)) {
    std::memcpy(ag.targetPos, ag.corridor.getTarget(), sizeof(ag.targetPos));
    a.cornersDue_ = true;
  } else {
    SettleCorners(a);
    detour_->crowd->requestMoveTarget(a.crowdIndex_, ref, p);
  }
}

void NavigationWorld::SettleCorners(const NavMeshAgent& a) const {
  if (!a.cornersDue_) return;
  a.cornersDue_ = false;
  dtCrowdAgent& ag = detour_->Agent(a);
  ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                        detour_->query, &detour_->filter);
}

bool NavigationWorld::SetDestination(NavMeshAgent& a, Vector3 target) {
  if (!detour_ || a.crowdIndex_ < 0) return false;
  return Plan(a, target);
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  a.route_.clear();
  a.arrived_ = false;
  if (detour_ && a.crowdIndex_ >= 0) {
    SettleCorners(a);
    detour_->crowd->resetMoveTarget(a.crowdIndex_);
  }
}

void NavigationWorld::Move(NavMeshAgent& a, Vector3 offset) {
  if (!detour_ || a.crowdIndex_ < 0) return;
  SettleCorners(a);
  dtCrowdAgent& ag = detour_->Agent(a);
  float target[3];
  Put(target, V(ag.npos) + offset);
  if (ag.corridor.movePosition(target, detour_->query, &detour_->filter))
    std::memcpy(ag.npos, ag.corridor.getPos(), sizeof(ag.npos));
  if (a.updatePosition) WritePosition(a, V(ag.npos));
}

bool NavigationWorld::Warp(NavMeshAgent& a, Vector3 position) {
  dtPolyRef ref;
  Vector3 at;
  // Tested up front because a failing Place would take the agent out of the crowd.
  if (!detour_ || !detour_->Nearest(position, PLACE_REACH, settings_.agentHeight, ref, at)) return false;
  return Place(a, position, false);
}

void NavigationWorld::Arrive(NavMeshAgent& a, bool snap) {
  SettleCorners(a);
  dtCrowdAgent& ag = detour_->Agent(a);
  a.arrived_ = true;
  std::memset(ag.vel, 0, sizeof(ag.vel));
  std::memset(ag.nvel, 0, sizeof(ag.nvel));
  std::memset(ag.dvel, 0, sizeof(ag.dvel));
  if (snap && ag.corridor.movePosition(ag.corridor.getTarget(), detour_->query, &detour_->filter))
    std::memcpy(ag.npos, ag.corridor.getPos(), sizeof(ag.npos));
}

void NavigationWorld::ApplyParameters(NavMeshAgent& a) {
  dtCrowdAgent& ag = detour_->Agent(a);
  float maxSpeed = std::max(a.speed, 0.0f);
  bool halt = a.isStopped;
  if (!halt && a.hasDestination_) {
    if (!a.finalLeg_ && !a.arrived_ && Flat(V(ag.npos), a.legTarget_) < LegSwitch(a))
      SetLeg(a, a.legAt_ + LegLength(a) - LegSwitch(a));
    const float stop = ArriveWithin(a);
    // Far enough down the route neither arriving nor braking can follow,
    // whatever the corners add to the distance left.
    const float beyond = BeyondLeg(a);
    const bool far = !a.arrived_ && beyond > stop && Braking(a, beyond, stop) >= maxSpeed;
    if (!far) {
      const float d = RemainingDistance(a);
      if (a.arrived_ && d > stop + a.radius) a.arrived_ = false;
      if (!a.arrived_ && d <= stop) Arrive(a, false);
      if (a.arrived_)
        halt = true;
      else if (std::isfinite(d))  // brakes so as to stop at the stopping distance
        maxSpeed = std::min(maxSpeed, std::max(Braking(a, d, stop), CREEP_SPEED));
    }
  }
  // In place: the crowd's own update of the parameters copies them whole.
  WriteParameters(ag.params, a, halt ? 0.0f : maxSpeed);
  if (halt) {
    std::memset(ag.vel, 0, sizeof(ag.vel));
    std::memset(ag.nvel, 0, sizeof(ag.nvel));
  }
}

void NavigationWorld::WritePosition(NavMeshAgent& a, Vector3 position) {
  a.transform().SetPosition(position);
  a.written_ = position;
  NoteWritten(a);
}

void NavigationWorld::NoteWritten(NavMeshAgent& a) {
  const Transform& t = a.transform();
  a.lastWritten_ = t.position();
  a.writtenRevision_ = t.revision();
}

void NavigationWorld::WriteBack(NavMeshAgent& a, float dt) {
  dtCrowdAgent& ag = detour_->Agent(a);
  if (a.hasDestination_ && !a.arrived_ && !a.isStopped) {
    const float stop = ArriveWithin(a);
    if (!(BeyondLeg(a) > stop) && RemainingDistance(a) <= stop)
      Arrive(a, a.finalLeg_ && a.stoppingDistance < ARRIVE_DISTANCE);
  }
  Transform& t = a.transform();
  const Vector3 v = V(ag.vel);
  const bool turns = a.updateRotation && v.x * v.x + v.z * v.z > 1e-4f;
  // The heading is read before anything is written (the position does not
  // change it), so the transform composes once, after both writes.
  if (turns) {
    const Quaternion q = t.rotation();
    if (!a.headingKnown_ || !SameBits(q, a.headingOf_)) {
      const Vector3 f = q * Forward();
      a.heading_ = Atan2Deg(f.x, f.z);
      a.headingTilt_ = f.y;
      a.headingX_ = f.x;
      a.headingZ_ = f.z;
      a.headingOf_ = q;
      a.headingKnown_ = true;
    }
  }
  bool moved = false;
  if (a.updatePosition) {
    // A standing agent's transform, untouched since, already says where it is.
    const Vector3 p = V(ag.npos);
    if (!SameBits(p, a.written_) || t.revision() != a.writtenRevision_) {
      t.SetPosition(p);
      a.written_ = p;
      moved = true;
    }
  }
  bool turned = false;
  // Upright agents turn about the vertical only, and not for a hair's breadth
  // (TURN_BREADTH).  A velocity well inside it (Abreast; the angles' float
  // errors are a ten-thousandth of a degree) needs no angles measured.
  const bool upright = !(std::abs(a.headingTilt_) > 1e-3f);
  if (turns && !(upright && Abreast(a.headingX_, a.headingZ_, v))) {
    const float turn = DeltaAngle(a.heading_, Atan2Deg(v.x, v.z));
    if (std::abs(turn) > TURN_BREADTH || !upright) {
      const float step = a.angularSpeed * dt;
      const float half = 0.5f * Deg2Rad(a.heading_ + Clamp(turn, -step, step));
      t.SetRotation(Quaternion(std::cos(half), 0.0f, std::sin(half), 0.0f));
      turned = true;
    }
  }
  // A turn leaves the position written as it was; read back, the transform's
  // revision shows any later move (of a parent, say).
  if (moved || (turned && a.updatePosition)) NoteWritten(a);
}

void NavigationWorld::Step(float dt) {
  if (!detour_) return;
  float radius = 0;
  for (NavMeshAgent* a : agents_) radius = std::max(radius, a->radius);
  EnsureCrowd(radius);
  if (!detour_) return;
  // The agents lie apart on the heap, each with its transform: those a few
  // places on are asked for while this one runs (the agent's own fields
  // first, its transform's once the agent has come in).
  auto askAhead = [this](std::size_t i) {
    AskAhead(
        i, agents_.size(), [this](std::size_t j) { Prefetch(&agents_[j]->crowdIndex_); },
        [this](std::size_t j) { agents_[j]->transform().PrefetchPose(); });
  };
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    askAhead(i);
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) {
      Vector3 p = a.transform().position();
      if (!a.tried_ || p != a.lastWritten_) Place(a, p, true);
      continue;
    }
    if (a.updatePosition) {
      Vector3 p = a.transform().position();
      if (p != a.lastWritten_ && !Place(a, p, true)) continue;
    }
    ApplyParameters(a);
    // The crowd's update finds the corners of every walking agent before it
    // reads them; it leaves the others' as they are.
    if (a.cornersDue_ && detour_->Agent(a).state != DT_CROWDAGENT_STATE_WALKING) SettleCorners(a);
  }
  if (dt > 0) {
    const double start = measureLibrary ? ThreadCpuSeconds() : 0;
    detour_->crowd->update(dt, nullptr);
    if (measureLibrary) librarySeconds_ += ThreadCpuSeconds() - start;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      askAhead(i);
      NavMeshAgent& a = *agents_[i];
      if (a.crowdIndex_ >= 0) {
        a.cornersDue_ = false;
        WriteBack(a, dt);
      }
    }
  }
}

void NavigationWorld::OnAnimate() {
  if (Engine* e = Engine::TryCurrent()) Step(static_cast<float>(e->deltaTime()));
}

// ------------------------------------------------------------ agent state

bool NavigationWorld::HasPath(const NavMeshAgent& a) const {
  if (!detour_ || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
  int state = detour_->Agent(a).targetState;
  // Waiting for the full plan, the agent already walks a first stretch of it.
  return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavigationWorld::PathPending(const NavMeshAgent& a) const {
  if (!detour_ || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
  return Pending(detour_->Agent(a).targetState);
}

// 0 is the position, 1 the actual velocity, anything else the one steering settled on after
// avoidance.
Vector3 NavigationWorld::AgentVector(const NavMeshAgent& a, int which) const {
  if (!detour_ || a.crowdIndex_ < 0) return Vector3Zero();
  const dtCrowdAgent& ag = detour_->Agent(a);
  switch (which) {
    case 0: return V(ag.npos);
    case 1: return V(ag.vel);
    default: return V(ag.nvel);
  }
}

float NavigationWorld::BeyondLeg(const NavMeshAgent& a) {
  return a.route_.empty() ? 0.0f : a.routeLeft_.front() - a.legAt_;
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& a) const {
  if (!detour_ || a.crowdIndex_ < 0 || !a.hasDestination_ || a.route_.empty()) return FLOAT_INFINITY;
  SettleCorners(a);
  return CornerDistance(detour_->Agent(a)) + BeyondLeg(a);
}

}  // namespace engine
