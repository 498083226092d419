#include "engine/anim/AnimatorControllers.h"

#include <string>

#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"
#include "engine/storage/FileIO.h"

namespace engine {

namespace {
using ControllerTable = NamedTable<std::shared_ptr<const AnimatorController>>;
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllers::Register(AnimatorController controller) {
  std::string problem = controller.Prepare();
  if (!problem.empty()) {
    Debug::LogError(Format("Animator controller '{0}' not registered: {1}", controller.name, problem));
    return nullptr;
  }
  auto shared = std::make_shared<const AnimatorController>(std::move(controller));
  ControllerTable::Set(shared->name, shared);
  return shared;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
  const auto* found = ControllerTable::Find(name);
  return found ? *found : nullptr;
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

bool AnimatorControllers::Unregister(std::string_view name) { return ControllerTable::Erase(name); }

}  // namespace engine
