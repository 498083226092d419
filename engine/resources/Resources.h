#pragma once
// Assets loaded by name: configuration objects registered from content at
// start and looked up by type and name wherever they are needed; the table
// belongs to the running engine.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class Resources {
 public:
  template <class T>
  static void Register(std::string name, T value) {
    Registry()[{std::type_index(typeid(T)), std::move(name)}] = std::make_shared<T>(std::move(value));
  }

  /// The asset of that type and name, or null (with a warning) when there is none.
  template <class T>
  static const T* Load(std::string_view name) {
    auto it = Registry().find({std::type_index(typeid(T)), std::string(name)});
    if (it == Registry().end()) {
      Missing(name);
      return nullptr;
    }
    return static_cast<const T*>(it->second.get());
  }


 private:
  using Key = std::pair<std::type_index, std::string>;
  static std::map<Key, std::shared_ptr<void>>& Registry();
  static void Missing(std::string_view name);
};

}  // namespace engine
