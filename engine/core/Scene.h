#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace engine {

class GameObject;

/// A loaded scene: the root objects it owns and its injection container.
class Scene {
 public:
  Scene(std::string name, int buildIndex, Container* parentContainer);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  Container& container() { return container_; }

  /// A new root object.  While the scene is being built no callbacks run yet.
  GameObject& CreateGameObject(std::string name);
  GameObject& AddRoot(std::unique_ptr<GameObject> root);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class Transform;
  std::unique_ptr<GameObject> TakeRoot(GameObject& root);

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  Container container_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
