/*
 * Collects key presses and releases and applies them together in OnInput, so key state holds still
 * between input steps.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/Engine.h"

namespace engine {

void Keyboard::OnInput() {
  down_.clear();
  // A key already held is not reported as down again.
  for (KeyCode k : pressedPending_)
    if (held_.insert(k).second) down_.insert(k);
  pressedPending_.clear();
  // Applied after the presses, so a quick tap still counts as down for one frame.
  for (KeyCode k : releasedPending_) held_.erase(k);
  releasedPending_.clear();
}

bool Keyboard::GetKeyDown(KeyCode key) { return Engine::Current().Module<Keyboard>().down_.count(key) > 0; }
bool Keyboard::GetKey(KeyCode key) { return Engine::Current().Module<Keyboard>().held_.count(key) > 0; }
void Keyboard::Press(KeyCode key) { Engine::Current().Module<Keyboard>().pressedPending_.insert(key); }
void Keyboard::Release(KeyCode key) { Engine::Current().Module<Keyboard>().releasedPending_.insert(key); }

}  // namespace engine
