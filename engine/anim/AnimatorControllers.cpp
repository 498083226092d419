/*
 * Keeps the running engine's controllers in a map by name. Files and JSON text both end in
 * Register, which checks a controller, freezes it as a shared const object and stores it. Removing
 * or replacing an entry drops only the table's own reference.
 */
#include "engine/anim/AnimatorControllers.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/storage/FileIO.h"

namespace engine {

namespace {
struct ControllerTable {
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byName;
};
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Table() {
  return Engine::Current().Owned<ControllerTable>().byName;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllers::Register(AnimatorController controller) {
  std::string problem = controller.Prepare();
  if (!problem.empty()) {
    Debug::LogError(Format("Animator controller '{0}' not registered: {1}", controller.name, problem));
    return nullptr;
  }
  // Const from here on, so the sorted events and distinct hashes that Prepare established can't be
  // undone by a holder.
  auto shared = std::make_shared<const AnimatorController>(std::move(controller));
  // The key comes from the shared copy because `controller` has just been moved from.
  Table()[shared->name] = shared;
  return shared;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

bool AnimatorControllers::LoadJson(std::string_view text, std::string_view source) {
  std::string error;
  auto list = AnimatorController::ListFromJson(text, error);
  if (!list) {
    Debug::LogError(Format("Animator controllers in {0} not loaded: {1}", source, error));
    return false;
  }
  // Each controller already passed Prepare while being read, so the second check in Register finds
  // nothing new. If two in the list share a name, the later one stays.
  for (AnimatorController& c : *list) Register(std::move(c));
  return true;
}

bool AnimatorControllers::LoadFile(const std::filesystem::path& path) {
  auto text = ReadTextFile(path);
  if (!text) {
    Debug::LogError(Format("Animator controllers not loaded: cannot read {0}", path.string()));
    return false;
  }
  return LoadJson(*text, path.string());
}

bool AnimatorControllers::Unregister(std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  Table().erase(it);
  return true;
}

void AnimatorControllers::Clear() {
  if (Engine::TryCurrent()) Table().clear();  // without an engine there is no table
}

}  // namespace engine
