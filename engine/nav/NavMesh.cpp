#include "engine/nav/NavMesh.h"

#include "engine/log/Debug.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

namespace {
NavigationWorld* World(const char* what) {
  NavigationWorld* w = NavigationWorld::Current();
  if (!w) Debug::LogError(Format("NavMesh.{0}: no engine is running", what));
  return w;
}
}  // namespace

bool NavMesh::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
  NavigationWorld* w = World("Build");
  return w && w->Build(input, settings);
}

void NavMesh::ReserveAgents(std::size_t count) {
  if (NavigationWorld* w = World("ReserveAgents")) w->ReserveAgents(count);
}

void NavMesh::Clear() {
  if (NavigationWorld* w = NavigationWorld::Current()) w->Clear();
}

bool NavMesh::IsBuilt() {
  NavigationWorld* w = NavigationWorld::Current();
  return w && w->built();
}

NavMeshBuildSettings NavMesh::settings() {
  NavigationWorld* w = NavigationWorld::Current();
  return w ? w->settings() : NavMeshBuildSettings{};
}

bool NavMesh::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) {
  NavigationWorld* w = World("SamplePosition");
  return w && w->SamplePosition(position, maxDistance, hit);
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
  // Emptied before the world is looked up, so no corners of an earlier query survive a failed
  // call.
  corners.clear();
  NavigationWorld* w = World("FindPath");
  return w && w->FindPath(from, to, corners);
}

}  // namespace engine
