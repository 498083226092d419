#include "game/core/PauseManager.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace game {

void PauseManager::Register(IPauseHandler& handler) {
  // The registry forwarding to itself would never return.
  if (&handler == static_cast<IPauseHandler*>(this)) {
    engine::Debug::LogError("PauseManager cannot be registered with itself");
    return;
  }
  pauseHandlers.emplace_back(&handler);
}

void PauseManager::UnRegister(IPauseHandler& handler) {
  auto it = std::find_if(pauseHandlers.begin(), pauseHandlers.end(),
                         [&](const engine::Ref<IPauseHandler>& h) { return h.get() == &handler; });
  if (it != pauseHandlers.end()) pauseHandlers.erase(it);
}

void PauseManager::SetPause(bool isPaused) {
  engine::Debug::Log(engine::Format("Pause is {0}", isPaused));
  isPaused_ = isPaused;
  // A snapshot, so a handler may register or unregister during the call;
  // handlers destroyed since they registered are skipped.
  auto handlers = pauseHandlers;
  for (auto& h : handlers)
    if (h) h->SetPause(isPaused);
}

}  // namespace game
