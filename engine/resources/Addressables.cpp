/*
 * Puts off building a template to the next frame, in a task started on the owner, then hands the
 * result to the callback.
 */
#include "engine/resources/Addressables.h"

#include "engine/core/Engine.h"
#include "engine/resources/Templates.h"

namespace engine {

namespace {
// Parameters are values because the coroutine outlives the call. hadParent tells a request without
// a parent from one whose parent has died since.
Routine CreateLater(std::string address, Ref<Transform> parent, bool hadParent,
                    std::function<void(GameObject*)> completed) {
  co_await NextFrame{};
  GameObject* made = nullptr;
  // A parent that went away meanwhile leaves nothing to attach to.
  if (!hadParent || parent) {
    if (auto root = Templates::Build(address)) made = &Engine::Current().Spawn(std::move(root), parent.get(), nullptr);
  }
  completed(made);
}
}  // namespace

void Addressables::InstantiateAsync(Component& owner, std::string address, Transform* parent,
                                    std::function<void(GameObject*)> completed) {
  owner.StartTask(CreateLater(std::move(address), Ref<Transform>(parent), parent != nullptr, std::move(completed)));
}

}  // namespace engine
