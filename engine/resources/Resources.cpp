#include "engine/resources/Resources.h"

#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"

namespace engine {

namespace {
using ResourceTable = NamedTable<std::shared_ptr<void>, std::pair<std::type_index, std::string>>;
}  // namespace

void Resources::Put(std::type_index type, std::string name, std::shared_ptr<void> value) {
  ResourceTable::Set({type, std::move(name)}, std::move(value));
}

const void* Resources::Get(std::type_index type, std::string_view name) {
  if (const auto* value = ResourceTable::Find(std::pair{type, std::string(name)})) return value->get();
  Debug::LogWarning(Format("No resource named '{0}'", name));
  return nullptr;
}

}  // namespace engine
