/*
 * Switches a panel's content on and off, stopping the opposite animation first. An animated hide
 * leaves the content active until the tween completes, while a plain one deactivates it at once.
 * The Try variants report whether they acted.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"

namespace game {

bool UIPanel::TryShow(bool animation) {
  if (IsShowing()) return false;
  Show(animation);
  return true;
}

bool UIPanel::TryHide(bool animation) {
  if (!IsShowing()) return false;
  Hide(animation);
  return true;
}

void UIPanel::Show(bool animation) {
  // A hide still running must not switch the freshly shown content off.
  if (_hideAnimation) _hideAnimation->Stop();
  if (_content) _content->SetActive(true);
  if (animation && _showAnimation) _showAnimation->Play(nullptr);
}

void UIPanel::Show() { Show(true); }

void UIPanel::Hide(bool animation) {
  if (_showAnimation) _showAnimation->Stop();
  if (!animation || !_hideAnimation) {
    if (_content) _content->SetActive(false);
    return;
  }
  // The tween may complete after the panel is gone, so the callback tests this handle before
  // touching the content.
  engine::Ref<UIPanel> self(this);
  _hideAnimation->Play([self] {
    if (self && self->_content) self->_content->SetActive(false);
  });
}

void UIPanel::Hide() { Hide(true); }

void UIPanel::Show(float delay, bool animation) {
  // The delay is passed on in whole milliseconds: 0.25 becomes 250.
  DelayCall(static_cast<int>(delay * 1000), [this, animation] { Show(animation); });
}

void UIPanel::Hide(float delay, bool animation) {
  DelayCall(static_cast<int>(delay * 1000), [this, animation] { Hide(animation); });
}

}  // namespace game
