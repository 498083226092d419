/*
 * Lets a panel show or close only while neither animation is running; a finish method that is not
 * called leaves later requests ignored.
 */
#include "game/ui/Panel.h"

namespace game {

void Panel::Show() {
  if (IsShowingAnim || IsClosingAnim) return;
  IsShowingAnim = true;
  IsPanelShown = true;
  OnShowStart();
}

void Panel::Close() {
  if (IsShowingAnim || IsClosingAnim) return;
  IsClosingAnim = true;
  OnCloseStart();
}

void Panel::InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish) {
  PanelCloseStartCallback = std::move(start);
  PanelCloseFinishCallback = std::move(finish);
}

void Panel::OnShowFinish() { IsShowingAnim = false; }

void Panel::OnCloseStart() {
  if (PanelCloseStartCallback) PanelCloseStartCallback(*this);
}

void Panel::OnCloseFinish() {
  IsClosingAnim = false;
  IsPanelShown = false;
  // Called after the flags are cleared, so the callback may show the panel again.
  if (PanelCloseFinishCallback) PanelCloseFinishCallback(*this, IsDeleteOnClose());
}

}  // namespace game
