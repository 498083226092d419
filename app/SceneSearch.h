#pragma once
// What the headless player's searches of the scenes for one type of component
// find, gathered again only when the hierarchy changed (Engine::hierarchyVersion);
// whether an object is switched on is read at each look, as a fresh search
// would, so the answers are those of FindFirstObjectOfType and FindObjectsOfType.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace app {

template <class T>
class SceneComponents {
 public:
  /// The first one on an object active in the hierarchy, in the scenes' order.
  T* First() {
    for (const auto& r : All())
      if (T* t = r.get(); t && t->gameObject().activeInHierarchy()) return t;
    return nullptr;
  }
  /// Every one on an object active in the hierarchy, in the scenes' order.
  std::vector<T*> Active() {
    std::vector<T*> out;
    for (const auto& r : All())
      if (T* t = r.get(); t && t->gameObject().activeInHierarchy()) out.push_back(t);
    return out;
  }

 private:
  // Every one in the active scene and then the kept one, switched on or off, in tree order.
  const std::vector<engine::Ref<T>>& All() {
    engine::Engine& e = engine::Engine::Current();
    if (known_ && version_ == e.hierarchyVersion()) return all_;
    all_.clear();
    for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
      for (const auto& root : s->roots())
        for (T* t : root->template GetComponentsInChildren<T>(true)) all_.emplace_back(t);
    version_ = e.hierarchyVersion();
    known_ = true;
    return all_;
  }

  std::vector<engine::Ref<T>> all_;
  std::uint64_t version_ = 0;
  bool known_ = false;
};

}  // namespace app
