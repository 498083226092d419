/*
 * Runs onClick when the button is interactable, and logs a listener's exception instead of letting
 * it reach the caller.
 */
#include "engine/ui/Button.h"

#include <exception>

#include "engine/log/Debug.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  try {
    onClick.Invoke();
  } catch (const std::exception& e) {
    Debug::LogError(Format("Click listener of '{0}' failed: {1}", name(), e.what()));
  } catch (...) {
    Debug::LogError(Format("Click listener of '{0}' failed", name()));
  }
  return true;
}

}  // namespace engine
