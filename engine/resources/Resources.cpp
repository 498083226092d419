#include "engine/resources/Resources.h"

#include "engine/log/Debug.h"

namespace engine {

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Registry() {
  static std::map<Key, std::shared_ptr<void>> registry;
  return registry;
}

void Resources::Missing(std::string_view name) { Debug::LogWarning(Format("No resource named '{0}'", name)); }

}  // namespace engine
