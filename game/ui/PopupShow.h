#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "game/ui/UIPopupMessage.h"

namespace game {

/// Spawns toasts under itself and reuses the oldest once three exist.
class PopupShow : public engine::Component {
 public:
  std::string InfoPanelRef;  // address of the toast template
  static constexpr std::size_t MAX_TOASTS = 3;

  void ShowInfoPanel(const std::string& SidText);
  const std::deque<engine::Ref<UIPopupMessage>>& Toasts() const { return InfoPanels; }

 private:
  std::deque<engine::Ref<UIPopupMessage>> InfoPanels;
};

}  // namespace game
