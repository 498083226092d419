#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/UIShowHideElement.h"

namespace game {

/// One toast: a text that animates in and hides itself after a while in real time.
class UIPopupMessage : public Panel {
 public:
  engine::Ref<engine::Text> Description;
  engine::Ref<UIShowHideElement> SHE;

  static constexpr float HIDE_DELAY = 1.2f;

  /// Shows the text and restarts the hide timer.
  void Show(const std::string& SID);
  using Panel::Show;
  void Hide();

 private:
  engine::Routine HideAfter(float delay);
  engine::RoutineHandle HideDelayCroutineHandle;
};

}  // namespace game
