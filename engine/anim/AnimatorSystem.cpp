#include "engine/anim/AnimatorSystem.h"

#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Prefetch.h"
#include "engine/log/Debug.h"

namespace engine {

// Animators may outlive the system, so their back pointers are cleared.
AnimatorSystem::~AnimatorSystem() {
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Module<AnimatorSystem>() : nullptr;
}

std::size_t AnimatorSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Add(Animator& a) {
  if (a.system_ == this) return;
  a.system_ = this;
  a.slot_ = animators_.size();
  animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
  if (a.system_ != this) return;
  // Only a hole, so a pass under way keeps its place; the pass compacts.
  if (a.slot_ < animators_.size() && animators_[a.slot_] == &a) animators_[a.slot_] = nullptr;
  a.system_ = nullptr;
  // Outside a pass, holes are squeezed out only when the vector is long and more than half empty,
  // which keeps single removals cheap: 100 slots with 49 animators compact, with 50 they don't.
  // During a pass this would shift animators under the running index.
  if (!advancing_ && animators_.size() > 64 && animatorCount() * 2 < animators_.size()) {
    std::erase(animators_, nullptr);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->slot_ = i;
  }
}

void AnimatorSystem::OnAnimate() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  const float dt = static_cast<float>(e->deltaTime());
  advancing_ = true;
  // Animators enabled by an event join at the end and start next frame.
  const std::size_t count = animators_.size();
  // An advance reads the animator's header (its object, speed and
  // controller), its playback further on, and its object's flags: the header
  // is asked for first, the rest once the header has come in.
  for (std::size_t i = 0; i < count; ++i) {
    AskAhead(
        i, count, [this](std::size_t j) { Prefetch(animators_[j]); },
        [this](std::size_t j) {
          if (const Animator* a = animators_[j]) {
            Prefetch(&a->current_);
            a->gameObject().PrefetchFlags();
          }
        });
    if (Animator* a = animators_[i]) a->Advance(dt);
  }
  advancing_ = false;
  // Holes left by the pass close up; the animators after one move down.
  if (std::erase(animators_, nullptr) > 0)
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->slot_ = i;
}

void AnimatorSystem::Unanswered(std::string_view function, std::string_view objectName) {
  if (!unanswered_.insert(std::string(function)).second) return;
  Debug::LogWarning(Format("no receiver for animation event '{0}' (first on '{1}')", function, objectName));
}

}  // namespace engine
