#include "game/ui/LoadScreen.h"

#include "engine/tween/Tweens.h"

namespace game {

void LoadScreen::Awake() {
  Singleton::Awake();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (canvasGroup) canvasGroup->SetAlpha(1);
}

void LoadScreen::TryKillSequence() { sequence.Kill(false); }

void LoadScreen::Fade(float alpha, std::function<void()> endStep) {
  TryKillSequence();
  if (!canvasGroup) return;
  // The alpha tween is separate from the end step's sequence, so a later fade
  // cancels only the end step.
  engine::Tweens::Fade(*canvasGroup, alpha, DURATION);
  sequence = engine::Tweens::NewSequence();
  sequence.AppendInterval(DURATION).AppendCallback(std::move(endStep)).SetTarget(*this);
}

void LoadScreen::FadeOut(float alpha, bool flag) {
  Fade(alpha, [this, flag] {
    canvasGroup->interactable = flag;
    canvasGroup->blocksRaycasts = flag;
  });
}

void LoadScreen::FadeIn(float alpha, bool flag, bool isCanShowAD) {
  Fade(alpha, [this, flag, isCanShowAD] {
    canvasGroup->interactable = flag;
    canvasGroup->blocksRaycasts = flag;
    LoadEnded(isCanShowAD);
  });
}

}  // namespace game
