/*
 * Shows a toast's text through its animated element and hides it again after a countdown that each
 * new Show restarts.
 */
#include "game/ui/UIPopupMessage.h"

#include "engine/time/Time.h"

namespace game {

void UIPopupMessage::Show(const std::string& SID) {
  // The countdown of the previous text would otherwise hide the new one too early.
  HideDelayCroutineHandle.Stop();
  if (Description) Description->text = SID;
  if (SHE) SHE->Show(true);
  HideDelayCroutineHandle = StartRoutine(HideAfter(HIDE_DELAY));
}

engine::Routine UIPopupMessage::HideAfter(float delay) {
  float remaining = delay;
  while (remaining > 0) {
    remaining -= engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  Hide();
}

void UIPopupMessage::Hide() {
  HideDelayCroutineHandle.Stop();
  if (SHE) SHE->Hide(false);
}

}  // namespace game
