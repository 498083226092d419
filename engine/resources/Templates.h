#pragma once
// Named templates: functions that build an object subtree from content.  The
// game registers its templates once the engine is made (the table is that
// engine's and goes with it); the engine builds them on
// request, with injection (Container::InstantiateTemplate) or as a plain copy
// (Instantiate).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

class Templates {
 public:
  using Builder = std::function<std::unique_ptr<GameObject>()>;
  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  /// A new detached subtree (no callbacks yet), or null for an unknown name.
  static std::unique_ptr<GameObject> Build(std::string_view name);
};

class Container;
namespace detail {
GameObject* PlaceTemplate(std::string_view name, Transform* parent, Vector3 position, Quaternion rotation,
                          Container* container);
}

/// Plain copy of a template (no injection) under `parent` at a local pose
/// (works under a parent scaled to zero, which has no inverse).
GameObject* InstantiateLocal(std::string_view templateName, Transform& parent, Vector3 localPosition,
                             Quaternion localRotation = QuaternionIdentity());

/// Plain copy of a template (no injection) under `parent` at a world pose.
GameObject* Instantiate(std::string_view templateName, Transform* parent, Vector3 position,
                        Quaternion rotation = QuaternionIdentity());

}  // namespace engine
