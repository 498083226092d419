#pragma once
// The navigation state of one running engine: its mesh, the queries on it and
// the crowd that steers every enabled NavMeshAgent.  Each Engine owns its own
// (Engine::Module), so a new engine starts with no mesh.
//
// The crowd steps once per frame in the animation phase (OnAnimate), after
// Update and routines, so a destination set in Update is acted on that same
// frame, and before animation and LateUpdate see the new positions.  It steps
// by the frame's game delta: at time scale 0 nothing moves.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;

class NavigationWorld : public EngineSystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;

  /// The running engine's world, made on first use; null when no engine runs.
  static NavigationWorld* Current();

  /// The crowd is made with room for the agents reserved (ReserveAgents) or
  /// enabled, whichever is more, at least MIN_AGENTS, rounded up to a power
  /// of two; it doubles (up to MAX_AGENTS) whenever more agents are enabled
  /// than it has room for (the placed agents are placed again, so a level
  /// reserves what its content can hold and the crowd never grows in it).
  static constexpr int MIN_AGENTS = 16;
  static constexpr int MAX_AGENTS = 8192;
  /// Room for `count` agents in this crowd and the ones made after it (until
  /// another reservation); a crowd already made grows at once when short.
  void ReserveAgents(std::size_t count);
  /// How many agents the crowd has room for (0 without a mesh).
  int crowdCapacity() const;

  /// Builds the mesh, or takes the one built before from the same input and
  /// settings (the last MESH_CACHE_SIZE of them are kept for this engine, and
  /// every one built is saved for later runs in NavMeshCache's folder).
  bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
  static constexpr std::size_t MESH_CACHE_SIZE = 8;
  /// How many meshes Recast built for this engine (reused ones not counted),
  /// and how many were read back from NavMeshCache instead.
  std::size_t meshesBuilt() const { return meshesBuilt_; }
  std::size_t meshesLoaded() const { return meshesLoaded_; }
  void Clear();
  bool built() const { return detour_ != nullptr; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const;
  bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  /// Enabled agents, and how many of them stand on the mesh.
  std::size_t agentCount() const { return agents_.size(); }
  std::size_t placedAgentCount() const;
  /// Polygons of the mesh (0 without one).
  int polygonCount() const;

  /// One crowd step of `deltaTime` seconds; the frame calls it from OnAnimate.
  void Step(float deltaTime);
  /// Processor seconds spent inside Detour's own crowd update while
  /// measureLibrary was set (the benchmarks' library floor).
  double librarySeconds() const { return librarySeconds_; }
  bool measureLibrary = false;

  void OnAnimate() override;
  void OnSceneUnload() override;

 private:
  friend class NavMeshAgent;
  struct Detour;

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool Place(NavMeshAgent& agent, Vector3 position, bool keepDestination);
  void Unplace(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  void Move(NavMeshAgent& agent, Vector3 offset);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  bool Plan(NavMeshAgent& agent, Vector3 target);
  void SetLeg(NavMeshAgent& agent, float along);
  /// Finds the agent's corners along its corridor when its leg's end moved
  /// since they were found (the crowd finds them again at its next update, so
  /// a leg moved and not read before it costs no search).
  void SettleCorners(const NavMeshAgent& agent) const;
  void ApplyParameters(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float deltaTime);
  /// Sets the transform's position and notes what it then reads.
  void WritePosition(NavMeshAgent& agent, Vector3 position);
  /// Notes where the transform stands, as the crowd wrote it, and its revision.
  void NoteWritten(NavMeshAgent& agent);
  void Arrive(NavMeshAgent& agent, bool snap);
  /// A new crowd when an agent is wider than the crowd allows or more agents
  /// are enabled than it has room for; the placed agents move over.
  void EnsureCrowd(float radius);
  bool MakeCrowd(float radius, int capacity);
  int CrowdCapacityFor(std::size_t agents) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  /// The length of the route beyond the agent's current leg, which
  /// RemainingDistance adds to the corners' distance (never below 0): a bound
  /// the distance left never falls below.
  static float BeyondLeg(const NavMeshAgent& agent);
  bool HasPath(const NavMeshAgent& agent) const;
  bool PathPending(const NavMeshAgent& agent) const;
  Vector3 AgentVector(const NavMeshAgent& agent, int which) const;

  std::unique_ptr<Detour> detour_;
  NavMeshBuildSettings settings_;
  std::vector<NavMeshAgent*> agents_;
  /// The last meshes built, by what they were built from, most recent first.
  /// `saved`: read from NavMeshCache rather than built or kept from before.
  const std::vector<unsigned char>* MeshData(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                             bool readSaved, bool& saved);
  static bool AcceptsMesh(const std::vector<unsigned char>& data);
  std::vector<std::pair<std::string, std::vector<unsigned char>>> meshCache_;
  std::size_t meshesBuilt_ = 0;
  std::size_t meshesLoaded_ = 0;
  bool warnedCache_ = false;
  std::size_t reservedAgents_ = 0;
  bool warnedFull_ = false;
  double librarySeconds_ = 0;
};

}  // namespace engine
