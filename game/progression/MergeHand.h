#pragma once
#include "engine/render/MeshRenderer.h"
#include "game/board/Slot.h"

namespace game {

class TutorialManager;

/// The pointing hand over one board cell in the tutorial's merge step: it
/// shows a second after the tutorial asks, over a squad that may merge, and
/// hides when its squad is picked up or merged.
class MergeHand : public engine::Component {
 public:
  static constexpr double SHOW_DELAY_MS = 1000;

  bool Shown() const { return meshRenderer && meshRenderer->enabled(); }
  Slot* GetSlot() const { return slot.get(); }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnShowMergeHand();
  void Hide();
  void HideOnMerge(Slot&) { Hide(); }

  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<Slot> slot;
};

}  // namespace game
