/*
 * Keeps the asset table with the current engine and words the warning for a failed lookup.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
struct ResourceTable {
  // The type in the key makes Load's cast from void valid.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> byTypeAndName;
};
}  // namespace

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Registry() {
  return Engine::Current().Owned<ResourceTable>().byTypeAndName;
}

void Resources::Missing(std::string_view name) { Debug::LogWarning(Format("No resource named '{0}'", name)); }

}  // namespace engine
