#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DetourAlloc.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

constexpr int QUERY_NODES = 2048;
constexpr int MAX_PATH_POLYS = 1024;
constexpr int MAX_CORNERS = 256;
// How far from the mesh an agent may stand and still be placed on it, and how
// far a destination may lie from it (say, inside a building).
constexpr float PLACE_REACH = 2.0f;
constexpr float DESTINATION_REACH = 10.0f;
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

// Path length to the goal when the goal is among the agent's next corners;
// infinity when it lies further on.
float GoalDistance(const dtCrowdAgent& ag) {
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return FLOAT_INFINITY;
  if (ag.ncorners == 0) return Distance(V(ag.npos), V(ag.corridor.getTarget()));
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return FLOAT_INFINITY;
  float d = Distance(V(ag.npos), V(ag.cornerVerts));
  for (int i = 1; i < ag.ncorners; ++i) d += Distance(V(&ag.cornerVerts[3 * (i - 1)]), V(&ag.cornerVerts[3 * i]));
  return d;
}

}  // namespace

struct NavigationWorld::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  float crowdRadius = 0;
  dtQueryFilter filter;

  Detour() = default;
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;
  ~Detour() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  bool Nearest(Vector3 p, float reachXZ, float reachY, dtPolyRef& ref, Vector3& at) const {
    float centre[3], ext[3] = {reachXZ, reachY, reachXZ}, out[3];
    Put(centre, p);
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(centre, ext, &filter, &ref, out)) || !ref) return false;
    at = V(out);
    return true;
  }

  dtCrowdAgent& Agent(const NavMeshAgent& a) const { return *crowd->getEditableAgent(a.crowdIndex_); }
};

NavigationWorld::NavigationWorld() = default;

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

bool NavigationWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
  std::string error;
  std::vector<unsigned char> data = NavMeshBuilder::Build(input, settings, error);
  if (data.empty()) {
    Debug::LogError(Format("Navigation mesh not built: {0}", error));
    return false;
  }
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
  if (!MakeCrowd(radius)) {
    detour_.reset();
    Debug::LogError("Navigation mesh not built: Detour could not make the crowd");
    return false;
  }
  for (std::size_t i = 0; i < agents_.size(); ++i) Place(*agents_[i], at[i], true);
  ++generation_;
  return true;
}

void NavigationWorld::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->arrived_ = false;
    a->tried_ = false;
  }
  detour_.reset();
  ++generation_;
}

bool NavigationWorld::MakeCrowd(float radius) {
  // Headroom, so a slightly larger agent does not force a new crowd at once.
  radius = std::max(radius, 0.1f) * 1.25f;
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(MAX_AGENTS, radius, detour_->mesh)) {
    dtFreeCrowd(crowd);
    return false;
  }
  // Fewer velocity samples than Detour's default: plenty for soldiers in the
  // open, and it keeps hundreds of agents cheap.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  dtFreeCrowd(detour_->crowd);
  detour_->crowd = crowd;
  detour_->crowdRadius = radius;
  return true;
}

void NavigationWorld::EnsureCrowdRadius(float radius) {
  if (!detour_ || radius <= detour_->crowdRadius) return;
  std::vector<std::pair<NavMeshAgent*, Vector3>> placed;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) placed.emplace_back(a, V(detour_->Agent(*a).npos));
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  if (!MakeCrowd(radius)) {
    Debug::LogError(Format("Navigation crowd could not grow to agents of radius {0}", radius));
    detour_.reset();
    return;
  }
  for (auto& [a, p] : placed) Place(*a, p, true);
}

std::size_t NavigationWorld::placedAgentCount() const {
  return static_cast<std::size_t>(
      std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

bool NavigationWorld::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const {
  if (!detour_ || !(maxDistance > 0)) return false;
  float reach = std::min(maxDistance, 1e4f);
  dtPolyRef ref;
  Vector3 at;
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
  float s[3], e[3];
  Put(s, start);
  Put(e, end);
  std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
  int count = 0;
  dtStatus status = detour_->query->findPath(startRef, endRef, s, e, &detour_->filter, polys.data(), &count,
                                             MAX_PATH_POLYS);
  if (dtStatusFailed(status) || count == 0) return false;
  bool reached = polys[count - 1] == endRef && !(status & DT_PARTIAL_RESULT);
  if (polys[count - 1] != endRef) {
    float closest[3];
    if (dtStatusFailed(detour_->query->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) return false;
    std::memcpy(e, closest, sizeof(e));
  }
  std::vector<float> straight(3 * MAX_CORNERS);
  int n = 0;
  if (dtStatusFailed(detour_->query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr,
                                                       &n, MAX_CORNERS)))
    return false;
  for (int i = 0; i < n; ++i) corners.push_back(V(&straight[3 * i]));
  return reached;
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
  std::size_t slot = a.slot_;
  if (slot < agents_.size() && agents_[slot] == &a) {
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
  }
  a.world_ = nullptr;
}

void NavigationWorld::Unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && detour_) detour_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.arrived_ = false;
  ++generation_;
}

namespace {
dtCrowdAgentParams Parameters(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = maxSpeed;
  p.collisionQueryRange = p.radius * 8.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return p;
}
}  // namespace

bool NavigationWorld::Place(NavMeshAgent& a, Vector3 position, bool keepDestination) {
  a.tried_ = true;
  a.lastWritten_ = position;
  if (!detour_) return false;
  dtPolyRef ref;
  Vector3 at;
  if (!detour_->Nearest(position, PLACE_REACH, settings_.agentHeight, ref, at)) {
    Unplace(a);
    if (!a.warnedOffMesh_)
      Debug::LogWarning(
          Format("NavMeshAgent on '{0}' is not close enough to the navigation mesh at {1}", a.gameObject().name(),
                 position));
    a.warnedOffMesh_ = true;
    return false;
  }
  EnsureCrowdRadius(a.radius);
  if (!detour_) return false;
  if (a.crowdIndex_ >= 0) detour_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  float p[3];
  Put(p, at);
  dtCrowdAgentParams params = Parameters(a, std::max(a.speed, 0.0f));
  int index = detour_->crowd->addAgent(p, &params);
  if (index < 0) {
    if (!warnedFull_)
      Debug::LogError(Format("Navigation crowd is full ({0} agents); '{1}' stays off the mesh", MAX_AGENTS,
                             a.gameObject().name()));
    warnedFull_ = true;
    return false;
  }
  a.crowdIndex_ = index;
  a.warnedOffMesh_ = false;
  a.arrived_ = false;
  if (a.updatePosition) {
    a.transform().SetPosition(at);
    a.lastWritten_ = a.transform().position();
  }
  if (!keepDestination || !a.hasDestination_ || !RequestTarget(a, a.destination_)) a.hasDestination_ = false;
  ++generation_;
  return true;
}

bool NavigationWorld::RequestTarget(NavMeshAgent& a, Vector3 target) {
  dtPolyRef ref;
  Vector3 at;
  if (!detour_->Nearest(target, DESTINATION_REACH, std::max(DESTINATION_REACH * 0.5f, settings_.agentHeight), ref, at))
    return false;
  dtCrowdAgent& ag = detour_->Agent(a);
  float p[3];
  Put(p, at);
  // A target moving within its polygon (a chased enemy) keeps the path.
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetRef == ref &&
      ag.corridor.moveTargetPosition(p, detour_->query, &detour_->filter)) {
    std::memcpy(ag.targetPos, ag.corridor.getTarget(), sizeof(ag.targetPos));
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          detour_->query, &detour_->filter);
  } else if (!detour_->crowd->requestMoveTarget(a.crowdIndex_, ref, p)) {
    return false;
  }
  a.destination_ = at;
  a.hasDestination_ = true;
  a.arrived_ = false;
  ++generation_;
  return true;
}

bool NavigationWorld::SetDestination(NavMeshAgent& a, Vector3 target) {
  if (!detour_ || a.crowdIndex_ < 0) return false;
  return RequestTarget(a, target);
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  a.arrived_ = false;
  if (detour_ && a.crowdIndex_ >= 0) detour_->crowd->resetMoveTarget(a.crowdIndex_);
  ++generation_;
}

void NavigationWorld::Move(NavMeshAgent& a, Vector3 offset) {
  if (!detour_ || a.crowdIndex_ < 0) return;
  dtCrowdAgent& ag = detour_->Agent(a);
  float target[3];
  Put(target, V(ag.npos) + offset);
  if (ag.corridor.movePosition(target, detour_->query, &detour_->filter))
    std::memcpy(ag.npos, ag.corridor.getPos(), sizeof(ag.npos));
  if (a.updatePosition) {
    a.transform().SetPosition(V(ag.npos));
    a.lastWritten_ = a.transform().position();
  }
  ++generation_;
}

bool NavigationWorld::Warp(NavMeshAgent& a, Vector3 position) {
  dtPolyRef ref;
  Vector3 at;
  if (!detour_ || !detour_->Nearest(position, PLACE_REACH, settings_.agentHeight, ref, at)) return false;
  return Place(a, position, false);
}

void NavigationWorld::Arrive(NavMeshAgent& a, bool snap) {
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
    float d = GoalDistance(ag);
    float stop = std::max(a.stoppingDistance, ARRIVE_DISTANCE);
    if (a.arrived_ && d > stop + a.radius) a.arrived_ = false;
    if (!a.arrived_ && d <= stop) Arrive(a, false);
    if (a.arrived_)
      halt = true;
    else if (std::isfinite(d))
      maxSpeed = std::min(maxSpeed, std::max(std::sqrt(2 * std::max(a.acceleration, 0.0f) * (d - stop)), CREEP_SPEED));
  }
  dtCrowdAgentParams params = Parameters(a, halt ? 0.0f : maxSpeed);
  detour_->crowd->updateAgentParameters(a.crowdIndex_, &params);
  if (halt) {
    std::memset(ag.vel, 0, sizeof(ag.vel));
    std::memset(ag.nvel, 0, sizeof(ag.nvel));
  }
}

void NavigationWorld::WriteBack(NavMeshAgent& a, float dt) {
  dtCrowdAgent& ag = detour_->Agent(a);
  if (a.hasDestination_ && !a.arrived_ && !a.isStopped) {
    float d = GoalDistance(ag);
    if (d <= std::max(a.stoppingDistance, ARRIVE_DISTANCE)) Arrive(a, a.stoppingDistance < ARRIVE_DISTANCE);
  }
  Transform& t = a.transform();
  if (a.updatePosition) {
    t.SetPosition(V(ag.npos));
    a.lastWritten_ = t.position();
  }
  if (a.updateRotation) {
    Vector3 v = V(ag.vel);
    v.y = 0;
    if (SqrMagnitude(v) > 1e-4f) t.SetRotation(RotateTowards(t.rotation(), LookRotation(v), a.angularSpeed * dt));
  }
}

void NavigationWorld::Step(float dt) {
  if (!detour_) return;
  float radius = 0;
  for (NavMeshAgent* a : agents_) radius = std::max(radius, a->radius);
  EnsureCrowdRadius(radius);
  if (!detour_) return;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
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
  }
  if (dt > 0) {
    detour_->crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_)
      if (a->crowdIndex_ >= 0) WriteBack(*a, dt);
  }
  ++generation_;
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

Vector3 NavigationWorld::AgentVector(const NavMeshAgent& a, int which) const {
  if (!detour_ || a.crowdIndex_ < 0) return Vector3Zero();
  const dtCrowdAgent& ag = detour_->Agent(a);
  switch (which) {
    case 0: return V(ag.npos);
    case 1: return V(ag.vel);
    default: return V(ag.nvel);
  }
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& a) const {
  if (!detour_ || a.crowdIndex_ < 0 || !a.hasDestination_) return FLOAT_INFINITY;
  const dtCrowdAgent& ag = detour_->Agent(a);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return FLOAT_INFINITY;
  if (a.remainingGeneration_ == generation_) return a.remaining_;
  const dtPathCorridor& c = ag.corridor;
  float straight[3 * MAX_CORNERS];
  int n = 0;
  float d = 0;
  if (c.getPathCount() > 0 &&
      dtStatusSucceed(detour_->query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(),
                                                       straight, nullptr, nullptr, &n, MAX_CORNERS)) &&
      n > 0) {
    d = Distance(V(c.getPos()), V(straight));
    for (int i = 1; i < n; ++i) d += Distance(V(&straight[3 * (i - 1)]), V(&straight[3 * i]));
    if (n == MAX_CORNERS) d += Distance(V(&straight[3 * (n - 1)]), V(c.getTarget()));
  } else {
    d = Distance(V(c.getPos()), V(c.getTarget()));
  }
  a.remaining_ = d;
  a.remainingGeneration_ = generation_;
  return d;
}

}  // namespace engine
