#pragma once
// Asynchronous creation of addressed templates: the object is made on a later
// frame, on the main thread, and handed to the callback, possibly as null
// (unknown address).  The request belongs to its owner: when the owner is
// destroyed first, nothing is made and the callback never runs.
#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;
class Transform;

class Addressables {
 public:
  /// Creates a plain copy of the template under `parent`, keeping its local
  /// placement.
  static void InstantiateAsync(Component& owner, std::string address, Transform* parent,
                               std::function<void(GameObject*)> completed);
};

}  // namespace engine
