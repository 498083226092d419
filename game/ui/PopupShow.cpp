/*
 * Shows messages as toasts, queued oldest first. Below MAX_TOASTS a new one is created; at the
 * limit the front one is reused and moves to the back.
 */
#include "game/ui/PopupShow.h"

#include "engine/core/Engine.h"
#include "engine/resources/Addressables.h"

namespace game {

void PopupShow::ShowInfoPanel(const std::string& SidText) {
  // Toasts destroyed with their scene leave the queue.
  std::erase_if(InfoPanels, [](const engine::Ref<UIPopupMessage>& t) { return !t; });
  if (InfoPanels.size() >= MAX_TOASTS) {
    engine::Ref<UIPopupMessage> oldest = InfoPanels.front();
    InfoPanels.pop_front();
    oldest->Show(SidText);
    oldest->transform().SetAsLastSibling();  // drawn above the others
    InfoPanels.push_back(oldest);
    return;
  }
  // The callback copies the text, as the caller's string may be gone when the toast is ready.
  engine::Addressables::InstantiateAsync(*this, InfoPanelRef, &transform(), [this, SidText](engine::GameObject* made) {
    if (!made) return;
    auto* toast = made->GetComponentInChildren<UIPopupMessage>(true);
    if (!toast) return;
    toast->Show(SidText);
    InfoPanels.emplace_back(toast);
  });
}

}  // namespace game
