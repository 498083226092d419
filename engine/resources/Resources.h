#pragma once
// Assets loaded by name: configuration objects registered from content at
// start and looked up by type and name wherever they are needed; the table
// belongs to the running engine.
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
    Put(std::type_index(typeid(T)), std::move(name), std::make_shared<T>(std::move(value)));
  }

  /// The asset of that type and name, or null (with a warning) when there is none.
  template <class T>
  static const T* Load(std::string_view name) {
    return static_cast<const T*>(Get(std::type_index(typeid(T)), name));
  }

 private:
  static void Put(std::type_index type, std::string name, std::shared_ptr<void> value);
  /// The asset, or null with the warning.
  static const void* Get(std::type_index type, std::string_view name);
};

}  // namespace engine
