/*
 * Moves and scales a UI element between its hidden and shown values with tweens that ignore the
 * time scale. Show activates the object before tweening, and Hide deactivates it, if so
 * configured, once a tween completes.
 */
#include "game/ui/UIShowHideElement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

engine::RectTransform* UIShowHideElement::FetchRect() {
  if (!rect) rect = GetComponent<engine::RectTransform>();
  return rect.get();
}

void UIShowHideElement::Show(bool bFromHidden) {
  engine::RectTransform* r = FetchRect();
  if (!r) return;
  // A hide still in progress would otherwise complete later and deactivate the element that is
  // being shown.
  engine::Tweens::KillTweensOf(*r);
  gameObject().SetActive(true);
  if (bMove) {
    if (bFromHidden) r->SetAnchoredPosition(HiddenPosition);
    auto t = engine::Tweens::AnchorPos(*r, ShownPosition, Duration).SetDelay(Delay).SetUpdate(true);
    if (Ease) t.SetEase(*Ease);
  }
  if (bScale) {
    auto t = engine::Tweens::Scale(r->transform(), ShownScale, Duration).SetDelay(Delay).SetUpdate(true);
    // The tween acts on the transform, so it is retargeted to the rect, the key by which
    // KillTweensOf finds it.
    t.SetTarget(*r);
    if (Ease) t.SetEase(*Ease);
  }
}

void UIShowHideElement::Hide(bool bFromShown) {
  engine::RectTransform* r = FetchRect();
  if (!r) return;
  engine::Ref<UIShowHideElement> self(this);
  // Move and scale both carry this action. They share Duration and Delay, and deactivating a
  // second time changes nothing.
  auto deactivate = [self] {
    if (self && self->DisableAfterHide) self->gameObject().SetActive(false);
  };
  if (bMove) {
    if (bFromShown) r->SetAnchoredPosition(ShownPosition);
    auto t = engine::Tweens::AnchorPos(*r, HiddenPosition, Duration).SetDelay(Delay).SetUpdate(true);
    t.OnComplete(deactivate);
    if (Ease) t.SetEase(*Ease);
  }
  if (bScale) {
    auto t = engine::Tweens::Scale(r->transform(), HiddenScale, Duration).SetDelay(Delay).SetUpdate(true);
    t.SetTarget(*r).OnComplete(deactivate);
    if (Ease) t.SetEase(*Ease);
  }
}

void UIShowHideElement::OnDestroy() {
  if (rect) engine::Tweens::KillTweensOf(*rect);
}

}  // namespace game
